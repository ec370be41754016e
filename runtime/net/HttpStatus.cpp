/*
 * Adds an error to an answer outside 200..299, keeping a reason already there.
 */
#include "runtime/net/HttpStatus.h"

namespace rt {

HttpResponse HttpStatus::classify(HttpResponse response) {
    if (response.error.empty() && !isSuccess(response.status))
        response.error = "HTTP " + std::to_string(response.status);
    return response;
}

} // namespace rt
