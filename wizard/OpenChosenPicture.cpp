#include "OpenChosenPicture.h"

#include "PictureBytes.h"

namespace quill {

OpenOutcome openChosenPicture(UserDialogs& dialogs, QString& keptPath,
                              const std::function<void(const QString& path)>& open)
{
    const std::optional<QString> chosen = dialogs.openPicture();
    if (!chosen)
        return OpenOutcome::Cancelled;
    // Regular files only, as every picture is read: a folder does not count,
    // and a pipe or a device is taken for a missing file, without a message.
    if (chosen->isEmpty() || pathKind(*chosen) != PathKind::RegularFile)
        return OpenOutcome::Missing;

    open(*chosen);
    // Only a picture that opened names the next cover.
    keptPath = *chosen;
    return OpenOutcome::Opened;
}

} // namespace quill
