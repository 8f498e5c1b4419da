/*
 * Runs the composition's own conversions and range checks over a request without composing
 * anything, and hands back the first refusal as a value. Each check throws a private Refused
 * pairing an option's name with the message, which ends the pass at once; settingProblem turns it
 * into its result. Other exceptions pass through to the caller.
 */
#include "SettingCheck.h"

#include "Composer.h"
#include "Failure.h"
#include "IntConvert.h"
#include "Messages.h"
#include "RenderOptions.h"
#include "SettingKeys.h"

namespace quill {
namespace {

struct Refused {
    SettingProblem problem;
};

int32_t integerOf(const QString& text, const QString& option)
{
    try {
        return parseInteger(text);
    } catch (const Failure& failure) {
        throw Refused{{option, failure.message()}};
    }
}

int32_t fieldOf(const RenderRequest& request, Field field)
{
    return integerOf(request.fields.fieldText(field), coverOptionOf(field));
}

// In the order the composition reads them: the size, then the rest; then
// whether the size has a row to paint.
void checkSettings(const RenderRequest& request)
{
    const int32_t width = fieldOf(request, Field::CoverWidth);
    const int32_t height = fieldOf(request, Field::CoverHeight);
    // One test covers both numbers, so the height's sign picks the name: a refused -1 by -1 is put
    // down to the height.
    if (!isCoverSizeInRange(width, height))
        throw Refused{{coverOptionOf(height < 0 ? Field::CoverHeight : Field::CoverWidth),
                       msg::rangeCheckError()}};
    const QString offset = QStringLiteral("offset");
    // Only the throw matters; the converted numbers are dropped.
    integerOf(request.offsetX, offset);
    integerOf(request.offsetY, offset);
    for (const SettingKey& key : settingKeys()) {
        try {
            checkSettingFields(request.fields, key);
        } catch (const FieldFailure& failure) {
            throw Refused{{coverOptionOf(failure.field()), failure.message()}};
        }
    }
    // Tested last, so a height of 0 beside a malformed offset is reported as the offset.
    if (height == 0)
        throw Refused{{coverOptionOf(Field::CoverHeight), msg::coverWithoutRows()}};
}

} // namespace

std::optional<SettingProblem> settingProblem(const RenderRequest& request)
{
    try {
        checkSettings(request);
    } catch (const Refused& refused) {
        return refused.problem;
    }
    return std::nullopt;
}

} // namespace quill
