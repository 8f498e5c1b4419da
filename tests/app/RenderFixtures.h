#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QString>

namespace quill::test {

// A small picture of its own as a bitmap file, so that covers made from it
// differ from the sample's; `seed` makes others.
QByteArray pictureBmp(int seed = 0);

} // namespace quill::test
