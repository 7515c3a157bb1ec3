// The generator itself: the same files, byte for byte, on every run; a clear failure when it
// cannot write.
#include "AssetFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace assets_test;

namespace {

int RunGenerator(const QString& dir) {
    QProcess p;
    p.start(QStringLiteral(NIMBOLT_ASSET_GENERATOR), {dir});
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

std::map<QString, QByteArray> Files(const QString& dir) {
    std::map<QString, QByteArray> all;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            all[QDir(dir).relativeFilePath(path)] = f.readAll();
    }
    return all;
}

} // namespace

TEST(Generator, TwoRunsWriteTheSameFilesAsTheBuild) {
    QTemporaryDir first, second;
    ASSERT_EQ(RunGenerator(first.path()), 0);
    ASSERT_EQ(RunGenerator(second.path()), 0);
    const auto a = Files(first.path());
    const auto b = Files(second.path());
    std::map<QString, QByteArray> expected;
    for (const Expected& e : ExpectedFiles())
        expected[e.name];
    ASSERT_EQ(a.size(), expected.size());
    for (const auto& [name, bytes] : a) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(expected.count(name), 1u);
        ASSERT_EQ(b.count(name), 1u);
        EXPECT_TRUE(bytes == b.at(name));
        QFile built(ProgramDir() + "/" + name);
        ASSERT_TRUE(built.open(QIODevice::ReadOnly));
        EXPECT_TRUE(bytes == built.readAll());
    }
}

TEST(Generator, FailsWhenTheFolderCannotBeMade) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NE(RunGenerator(dir.filePath("file")), 0);
}
