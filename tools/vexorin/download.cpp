/*
 * Fetches one URL with curl and streams the body to a sink within size, time and speed bounds.
 * Receive counts bytes in a Receiver and refuses a piece that would pass maxBytes or that the sink
 * rejects, which ends the transfer. Fetch configures the handle, performs it, then maps the HTTP
 * status: 404 is NotFound even after a failed transfer, and anything else is Fetched only with
 * CURLE_OK and a 2xx.
 */
#include "download.h"

#include <curl/curl.h>

#include <memory>

namespace vexorin {

namespace {

constexpr long kConnectTimeoutSeconds = 15;
constexpr long kLowSpeedBytesPerSecond = 1024;  // slower than this ...
constexpr long kLowSpeedSeconds = 30;           // ... for this long ends the transfer
constexpr long kMaxRedirects = 5;

// sink is held by reference, so a Receiver is valid only during Fetch's call.
struct Receiver {
    std::uint64_t maxBytes;
    const std::function<bool(std::string_view)>& sink;
    std::uint64_t received = 0;
};

// Returning less than the size offered makes curl abandon the transfer.
std::size_t Receive(char* data, std::size_t size, std::size_t count, void* context) {
    auto& receiver = *static_cast<Receiver*>(context);
    const std::size_t bytes = size * count;
    // Compares against the room left instead of adding, so the sum cannot overflow; e.g. max 1000,
    // received 900 and a 200-byte piece gives 200 > 100 and a refusal.
    if (bytes > receiver.maxBytes - receiver.received) return 0;
    // Bytes are counted before the sink sees them; a rejected piece ends the transfer anyway.
    receiver.received += bytes;
    return receiver.sink(std::string_view(data, bytes)) ? bytes : 0;
}

// Lets the handle be cleaned up on every return path of Fetch.
struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

}  // namespace

FetchResult Fetch(const std::string& url, const TransferLimits& limits,
                  const std::function<bool(std::string_view)>& sink) {
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) return FetchResult::Failed;
    CURL* const curl = handle.get();
    Receiver receiver{limits.maxBytes, sink};
    // Any option that fails stops Fetch before any request is made.
    const bool configured =
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.timeoutSeconds) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes)) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver) == CURLE_OK;
    if (!configured) return FetchResult::Failed;
    const CURLcode performed = curl_easy_perform(curl);
    long status = 0;
    // Status stays 0 when no response arrived, which maps to Failed.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The answer's status counts, whether or not its body was refused (a 404 page beyond the limit).
    if (status == 404) return FetchResult::NotFound;
    return performed == CURLE_OK && status >= 200 && status <= 299 ? FetchResult::Fetched : FetchResult::Failed;
}

}  // namespace vexorin
