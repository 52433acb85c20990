#include "keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// A key press with Alt that reaches a widget was taken by no mnemonic or shortcut: in a text
// field it would type its letter (Alt+E in a field gave "e"), in a list jump to an item.
class AltChordGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Ctrl+Alt is AltGr on some systems: those characters are typed on purpose.
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier) || key->text().isEmpty() ||
            !key->text().at(0).isPrint())
            return false;
        return true;
    }
};

// Remembers the widget that lost the focus by being switched off (a button, or a field while the
// form is busy), and where the focus went.
class FocusReturn : public QObject {
public:
    explicit FocusReturn(QWidget* owner) : QObject(owner), window(owner) {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (lost && old && old == movedTo && (!old->isEnabled() || !old->isVisible())) {
                // Passed on by where it went, switched off or hidden in turn (the transfer's
                // Cancel): the first button still gets it back.
                movedTo = now;
                return;
            }
            if (old && !old->isEnabled() && old->window() == this->window) {
                if (lost)
                    lost->removeEventFilter(this);
                lost = old;
                movedTo = now;
                old->installEventFilter(this);
            } else if (lost && now != movedTo && now && now->window() == this->window) {
                forget(); // the user chose another place
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == lost && event->type() == QEvent::EnabledChange && lost->isEnabled()) {
            QWidget* focus = QApplication::focusWidget();
            if (lost->isVisible() && (!focus || focus == movedTo || focus->window() != window))
                lost->setFocus(Qt::OtherFocusReason);
            forget();
        }
        return false;
    }

private:
    void forget() {
        if (lost)
            lost->removeEventFilter(this);
        lost = nullptr;
        movedTo = nullptr;
    }

    QWidget* window;
    QPointer<QWidget> lost;
    QPointer<QWidget> movedTo;
};

} // namespace

namespace keyboard {

void guardAltChords() {
    static AltChordGuard* guard = nullptr;
    if (!guard) {
        guard = new AltChordGuard(qApp);
        qApp->installEventFilter(guard);
    }
}

void returnFocusAfterOperations(QWidget* window) {
    new FocusReturn(window);
}

} // namespace keyboard
