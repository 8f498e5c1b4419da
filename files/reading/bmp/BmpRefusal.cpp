/*
 * Turns a failed check into a thrown BmpRefused. The kind alone picks the message; detail is kept
 * as a bare pointer, so its text must outlive the exception, as a string literal does.
 */
#include "BmpRefusal.h"

#include "Messages.h"

namespace quill::bmp {
namespace {

QString messageFor(Refusal kind)
{
    return kind == Refusal::Truncated ? msg::streamReadError() : msg::bitmapNotValid();
}

} // namespace

BmpRefused::BmpRefused(Refusal kind, const char* detail)
    : Failure(messageFor(kind)), kind_(kind), detail_(detail)
{}

void refuse(Refusal kind, const char* detail)
{
    throw BmpRefused(kind, detail);
}

} // namespace quill::bmp
