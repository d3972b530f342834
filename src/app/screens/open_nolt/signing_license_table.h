#pragma once

#include "models/get_nolt_license_dto.h"

#include <QList>
#include <QWidget>

#include <functional>

// The licences of an opened Nolt, at most 800 wide: a bold header row "Signed", "Title",
// "Actions", a divider, then one row per licence with a check box that shows (never changes)
// whether it is signed, its title as plain text, "View" and "Sign" (enabled while unsigned);
// "No data available" when there are none; and "Sign all" at the right while any is unsigned.
class SigningLicenseTable : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const GetNoltLicenseDto &)> view;
        std::function<void(const GetNoltLicenseDto &)> sign;
        std::function<void()> signAll;
    };

    SigningLicenseTable(const QList<GetNoltLicenseDto> &licences, Actions actions,
                        QWidget *parent = nullptr);

    static constexpr int kMaxWidth = 800;
};
