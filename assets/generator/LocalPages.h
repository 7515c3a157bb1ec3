// The local pages the panes show while a page loads or after it failed: one head and style for
// all, each page its title and body. Self-contained, so they show without any network.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace gen {

struct LocalPage {
    QString file; // relative to the program folder
    QByteArray html;
};

std::vector<LocalPage> LocalPages();

} // namespace gen
