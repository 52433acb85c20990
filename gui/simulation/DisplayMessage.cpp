#include "DisplayMessage.h"

#include "MyEvent.h"
#include "frmDetails.h"
#include "frmSimulation.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>

DisplayMessage::DisplayMessage(const QString& phoneNumber, frmSimulation* owner, const QDateTime& creation, int number,
                               QWidget* parent)
    : QTextEdit(parent), phone(phoneNumber), window(owner), created(creation), id(number) {
    setObjectName(QStringLiteral("displayMessage%1").arg(id));
}

void DisplayMessage::contextMenuEvent(QContextMenuEvent* event) {
    // Not a child of this box: the box may go while its menu is open.
    QMenu menu;
    menu.addAction(tr("Delete"), this, &DisplayMessage::delete_msg);
    menu.addAction(tr("Details"), this, &DisplayMessage::details_msg);
    menu.exec(event->globalPos());
}

// The window deletes the box when it handles the notice, never while this slot runs.
void DisplayMessage::delete_msg() {
    QCoreApplication::postEvent(window, new MyEvent(EventDeleteDisplay, this));
}

void DisplayMessage::details_msg() {
    frmDetails details(toPlainText(), phone, created, window);
    details.exec();
}
