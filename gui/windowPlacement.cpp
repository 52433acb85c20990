#include "windowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

namespace windowplacement {
namespace {

QString key(const QString& name) {
    return QStringLiteral("/telvor/windows/") + name;
}

// The screen's area less the task bars; the window frame (title bar and borders) is allowed for
// roughly, as it is not known before the window is shown.
QRect usableArea(const QScreen& screen) {
    constexpr int BorderAllowance = 8;
    constexpr int TitleAllowance = 32;
    return screen.availableGeometry().adjusted(0, 0, -BorderAllowance, -TitleAllowance);
}

} // namespace

void restore(QWidget& window, const QString& name, QSize preferred) {
    const QSettings settings;
    const QRect stored = settings.value(key(name)).toRect();
    QScreen* screen = stored.isValid() ? QGuiApplication::screenAt(stored.center()) : nullptr;
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = usableArea(*screen);
    QSize size = stored.isValid() ? stored.size() : preferred;
    size = size.expandedTo(window.minimumSize()).expandedTo(window.minimumSizeHint()).boundedTo(area.size());
    QRect placed(QPoint(), size);
    if (stored.isValid())
        placed.moveTopLeft(stored.topLeft());
    else
        placed.moveCenter(area.center());
    // Back onto the screen when it was left partly off it, or on a screen that is gone.
    placed.moveLeft(std::clamp(placed.left(), area.left(), std::max(area.left(), area.right() - size.width() + 1)));
    placed.moveTop(std::clamp(placed.top(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1)));
    window.resize(placed.size());
    window.move(placed.topLeft());
}

void save(const QWidget& window, const QString& name) {
    QSettings settings;
    settings.setValue(key(name), QRect(window.pos(), window.size()));
}

} // namespace windowplacement
