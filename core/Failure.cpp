/*
 * Rethrows the exception being handled so that catch clauses, ordered from specific to general,
 * can pick its text.
 */
#include "Failure.h"

#include "Messages.h"

#include <new>

namespace quill {

QString currentFailureMessage()
{
    try {
        // With no exception being handled, this ends the program.
        throw;
    } catch (const Failure& failure) {
        return failure.message();
    } catch (const std::bad_alloc&) {
        return msg::outOfMemory();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return msg::unknownFailure();
    }
}

} // namespace quill
