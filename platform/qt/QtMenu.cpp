#include "platform/qt/QtMenu.h"

#include "platform/qt/QtConvert.h"

#include <QCursor>
#include <QMenu>

namespace platform::qt {

namespace {

void fill(QMenu& menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        if (item.isSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(toQString(item.text));
            sub->setEnabled(!item.greyed);
            fill(*sub, item.submenu);
            continue;
        }
        QAction* action = menu.addAction(toQString(item.text));
        action->setData(item.id);
        action->setEnabled(!item.greyed);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        if (item.isDefault)
            menu.setDefaultAction(action);
    }
}

} // namespace

int QtMenu::popup(const std::vector<MenuItem>& items, Point screenPoint) {
    QMenu menu;
    menu.setSeparatorsCollapsible(false); // separators stand where the items put them
    fill(menu, items);
    QAction* chosen = menu.exec(QPoint(screenPoint.x, screenPoint.y));
    return chosen ? chosen->data().toInt() : 0;
}

Point QtMenu::cursorPosition() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

} // namespace platform::qt
