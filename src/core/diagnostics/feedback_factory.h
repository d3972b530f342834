#pragma once

#include "models/feedback_model.h"

#include <QCoroTask>
#include <QString>

class ApiService;

// Prepares feedback records with the program's version, platform and session.
class FeedbackFactory {
public:
    static constexpr const char *kProduct = "HalvoraVantrelPlus";

    // `apiService` must outlive the factory.
    explicit FeedbackFactory(ApiService &apiService);

    // A record for `flow` ("GeneralFeedback" or "CreateNolt") and `context` ("" or the new
    // Nolt's id), with a rating of 5, an empty comment and the current session id (absent
    // before sign-in).
    QCoro::Task<FeedbackModel> createFeedbackModel(QString context, QString flow);

    // The application's version, ".", its build number.
    static QString versionText();

private:
    ApiService &m_apiService;
};
