#include "service/Service.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"
#include "platform/Configuration.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "service/Response.h"

namespace {

// JSON has no infinity and no NaN: a record holding one cannot be encoded, rather than
// be sent with null in its place.
bool onlyFiniteNumbers(const nlohmann::json& value) {
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (!onlyFiniteNumbers(element)) return false;
        }
    }
    return true;
}

HttpRequest baseRequest(const RequestProtocol& request, std::string url) {
    HttpRequest http;
    http.url = std::move(url);
    http.method = request.httpMethod() == HTTPMethod::POST ? "POST" : "GET";
    http.headers.emplace_back("authorization", "Basic " + Configuration::serviceCredential());
    return http;
}

// Every reply of the service is JSON; one nested deeper than any reader takes is
// refused as a transport error, as no caller could decode it.
HttpResult refuseDeepReply(HttpResult result) {
    if (!result || BoundedJson::withinDepth(result->body)) return result;
    return HttpError{
        "Reply nested deeper than " + std::to_string(BoundedJson::maxDepth) + " levels, abandoned",
        {result->status, {}, std::move(result->headers)}};
}

// The reply to hand on, after a transport error has been logged and reported first. A
// reply cut off after part of its body arrived is delivered as a reply all the same, for
// the caller to judge; nothing when no byte of it arrived.
std::optional<HttpResponse> reportErrorFirst(HttpResult result,
                                             const ServiceCompletion& completion) {
    result = refuseDeepReply(std::move(result));
    if (result) return std::move(result).value();
    Log::write(result.error().description);
    completion(nullptr, ServiceError{result.error().description});
    if (result.error().received.body.empty()) return std::nullopt;
    return std::move(result.error().received);
}

// A route whose URL cannot be made (the configured host is none) leaves nothing to send:
// the caller hears so once, as of a transport error, later on the main queue.
void failUnsent(const RequestProtocol& request, const ServiceCompletion& completion) {
    const std::string error = "Request: no URL can be made for " + request.route().routeName() +
                              " on the service host \"" + Configuration::serviceHost() + "\"";
    Log::write(error);
    MainQueue::post([completion, error] { completion(nullptr, ServiceError{error}); });
}

}  // namespace

void Service::request(std::shared_ptr<RequestProtocol> request, ServiceCompletion completion) {
    std::string url = request->route().urlText();
    if (!HttpTransport::isValidUrl(url)) return failUnsent(*request, completion);
    Log::write("Request: " + request->route().loggedUrlText());
    transport.send(
        baseRequest(*request, std::move(url)),
        [request, completion = std::move(completion)](HttpResult result) {
            auto reply = reportErrorFirst(std::move(result), completion);
            if (!reply) return;
            auto response = std::make_shared<Response>(ResponseType::success, request,
                                                       std::move(reply->body), reply->status);
            MainQueue::post([completion, response] { completion(response, std::nullopt); });
        });
}

void Service::sendJSON(std::shared_ptr<RequestProtocol> request, const nlohmann::json& record,
                       ServiceCompletion completion) {
    std::string url = request->route().urlText();
    if (!HttpTransport::isValidUrl(url)) return failUnsent(*request, completion);
    std::string body;
    try {
        // Strict: a text that is not UTF-8 cannot be encoded either.
        if (onlyFiniteNumbers(record)) body = record.dump();
    } catch (const nlohmann::json::exception&) {
    }
    if (body.empty()) {
        MainQueue::post([completion] { completion(nullptr, std::nullopt); });
        return;
    }
    HttpRequest http = baseRequest(*request, std::move(url));
    http.headers.emplace_back("Content-Type", "application/json");
    http.headers.emplace_back("Accept", "application/json");
    http.body = std::move(body);
    transport.send(std::move(http),
                   [request, completion = std::move(completion)](HttpResult result) {
                       auto reply = reportErrorFirst(std::move(result), completion);
                       if (!reply) return;
                       completion(std::make_shared<Response>(ResponseType::success, request,
                                                             std::move(reply->body), reply->status),
                                  std::nullopt);
                   });
}

void Service::checkConnectivity(std::function<void(bool)> completion) {
    HttpRequest probe;
    probe.url = Configuration::probeUrl();
    // A probe page that has moved still shows that the network is there.
    probe.maxRedirects = 5;
    probe.timeout = Configuration::probeTimeout();
    if (!HttpTransport::isValidUrl(probe.url)) {
        MainQueue::post([completion = std::move(completion)] { completion(false); });
        return;
    }
    transport.send(std::move(probe), [completion = std::move(completion)](HttpResult result) {
        const bool reached = result && !result->body.empty();
        MainQueue::post([completion, reached] { completion(reached); });
    });
}
