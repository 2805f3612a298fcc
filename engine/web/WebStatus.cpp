/*
 * Turns a Status into a short lower-case name held in a string literal, so callers never free it;
 * a value without a case yields "unknown".
 */
#include "engine/web/Web.h"

namespace engine::web {

const char* StatusName(Status status) {
    switch (status) {
    case Status::pending: return "pending";
    case Status::ok: return "ok";
    case Status::httpError: return "http-error";
    case Status::tooLarge: return "too-large";
    case Status::timedOut: return "timed-out";
    case Status::failed: return "failed";
    case Status::cancelled: return "cancelled";
    }
    return "unknown";
}

} // namespace engine::web
