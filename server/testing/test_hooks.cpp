#include "test_hooks.h"

#include "fault_injector.h"
#include "json_body.h"

// Defined in test_event_routes.cpp.
void addBulkEvents(Call &call, Store &store);

namespace {

// A plain-text answer; `close` asks for the connection to be shut after it.
HttpResponse textAnswer(int status, const std::string &text, bool close) {
    HttpResponse response;
    response.status = status;
    response.setContent(text, "text/plain");
    response.closeConnection = close;
    return response;
}

class TestHooks : public ServerExtension {
public:
    // The routes capture this and context by reference, so both must outlive the route table.
    void addRoutes(RouteTable &routes, ServerContext &context) override {
        using Caller = RouteTable::Caller;
        routes.add(
            "GET", "/__faults", [this](Call &c) { c.sendJson(m_faults.list()); }, Caller::Anyone);
        routes.add(
            "DELETE", "/__faults",
            [this](Call &c) {
                m_faults.clear();
                c.ok();
            },
            Caller::Anyone);
        routes.add(
            "POST", "/__faults",
            [this](Call &c) {
                // fromJson throws BodyError on a bad rule, and then nothing is added.
                m_faults.add(FaultInjector::fromJson(c.jsonBody()));
                c.ok();
            },
            Caller::Anyone);
        routes.add(
            "POST", "/__events", [&context](Call &c) { addBulkEvents(c, context.store); },
            Caller::Anyone);
    }

    void plan(const HttpRequest &req, RequestPlan &plan) override {
        // Requests to /__faults never use up or suffer a fault, so a rule matching "/" can still
        // be listed and cleared.
        if (req.path.rfind("/__faults", 0) == 0) {
            return;
        }
        auto fault = m_faults.take(req.method, req.path);
        if (!fault) {
            return;
        }
        const bool hasBody = req.contentLength.value_or(0) > 0;
        // The delay applies whatever else the rule does; 0 means none.
        plan.delay = std::chrono::milliseconds(fault->delayMs);
        // A stand-in answer leaves the request's body unread: the connection cannot carry
        // another request after it.
        if (fault->status) {
            // A status wins over malformed, and malformed wins over dropAfterBytes.
            plan.answer = textAnswer(fault->status, fault->body, hasBody);
        } else if (fault->malformed) {
            HttpResponse response;
            response.setContent("{\"data\": [{\"nolt_id\": ", "application/json");
            response.closeConnection = hasBody;
            plan.answer = std::move(response);
        } else if (fault->dropAfterBytes >= 0) {
            plan.cutAfter = static_cast<uint64_t>(fault->dropAfterBytes);
            if (req.method == "POST" || req.method == "PUT") {
                // The real answer needs the body, which is not read: a stand-in body is cut.
                HttpResponse response;
                response.setContent(std::string(fault->dropAfterBytes + 64, ' '),
                                    "application/json");
                plan.answer = std::move(response);
            }
        }
    }

private:
    // Rules added through the routes and taken by plan().
    FaultInjector m_faults;
};

} // namespace

std::unique_ptr<ServerExtension> makeTestHooks() {
    return std::make_unique<TestHooks>();
}
