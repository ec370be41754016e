/*
 * Builds the address and the form body, leaving all the encoding to Url.
 */
#include "runtime/net/HttpRequest.h"

#include "runtime/net/Url.h"

namespace rt {

std::string HttpRequest::fullUrl() const {
    return Url::appendQuery(url, query);
}

std::string HttpRequest::formBody() const {
    return Url::encodeFields(form);
}

} // namespace rt
