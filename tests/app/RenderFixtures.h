#pragma once

#include "RenderProcess.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quill::test {

// A small picture of its own as a bitmap file, so that covers made from it
// differ from the sample's; `seed` makes others.
QByteArray pictureBmp(int seed = 0);

// A test that runs the renderer in a folder of its own.
class RenderInFolder : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    RenderRun render(const QStringList& args, RenderLaunch launch = {}) const
    {
        launch.args = args;
        launch.workDir = dir.path();
        return runRenderProcess(launch);
    }
};

} // namespace quill::test
