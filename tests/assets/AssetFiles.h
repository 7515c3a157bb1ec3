// Every file the asset generator writes, with the format and size the program expects.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace assets_test {

struct Expected {
    QString name;      // relative to the program folder
    QByteArray format; // as QImageReader names it; empty for sounds and pages
    int width = 0;
    int height = 0;
    bool alpha = false; // transparent corners
};

std::vector<Expected> ExpectedFiles();

QString ProgramDir();
QImage Load(const QString& relative, const QString& dir = ProgramDir());

} // namespace assets_test
