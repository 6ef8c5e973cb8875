#pragma once
// One HTTP(S) transfer with the bounds that keep a hostile server from hanging us or filling the disk.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vexorin {

struct TransferLimits {
    std::uint64_t maxBytes;
    long timeoutSeconds;  // the whole transfer
};

enum class FetchResult { Fetched, NotFound, Failed };

// Hands the body of url to sink piece by piece. Fetched when all of it arrived with a 2xx status,
// within the limits, and sink took every piece; NotFound when the server answered 404. Only http
// and https are spoken, redirects included.
FetchResult Fetch(const std::string& url, const TransferLimits& limits,
                  const std::function<bool(std::string_view)>& sink);

}  // namespace vexorin
