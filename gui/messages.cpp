/*
 * Sends every dialog either to one process-wide responder or to Qt's real modal dialogs. Each
 * public helper fills a Box with a kind, a translated title, a text and buttons. show handles
 * message boxes, and askFileName handles file and folder dialogs; about, aboutQt and askText make
 * the same choice themselves. While setResponder has installed a non-empty function, no window
 * opens and the Answer it returns is used in place of the dialog's result.
 */
#include "messages.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>

namespace messages {
namespace {

// A function-local static is built on first use and is empty by default. An empty std::function
// tests false, so real dialogs are shown until a responder is set.
Responder& responder() {
    static Responder installed;
    return installed;
}

// Only the four message-box kinds reach this function through show, so the default branch in
// practice covers Information.
QMessageBox::Icon iconOf(Kind kind) {
    switch (kind) {
    case Kind::Critical:
        return QMessageBox::Critical;
    case Kind::Warning:
        return QMessageBox::Warning;
    case Kind::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}

// Only the responder's button is used here; its text and filter are ignored for message boxes.
QMessageBox::StandardButton show(QWidget* parent, const Box& box) {
    if (responder())
        return responder()(box).button;
    QMessageBox dialog(iconOf(box.kind), box.title, box.text, box.buttons, parent);
    if (!box.detail.isEmpty())
        dialog.setInformativeText(box.detail);
    // Messages carry versions, file names and system reasons that may come from a module: shown
    // as their characters, never as markup. QMessageBox has no setting for the informative text.
    dialog.setTextFormat(Qt::PlainText);
    // The informative label is found by Qt's internal object name. If findChild returns null, that
    // label keeps whatever format Qt gave it.
    if (auto* detail = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        detail->setTextFormat(Qt::PlainText);
    // exec returns the pressed button's StandardButton value as an int.
    return static_cast<QMessageBox::StandardButton>(dialog.exec());
}

} // namespace

// Passing an empty function turns the real dialogs back on.
void setResponder(Responder installed) {
    responder() = std::move(installed);
}

QMessageBox::StandardButton error(QWidget* parent, const QString& text, const QString& detail,
                                  QMessageBox::StandardButtons buttons) {
    return show(parent, {.kind = Kind::Critical,
                         .title = QCoreApplication::translate("messages", "Error"),
                         .text = text,
                         .detail = detail,
                         .buttons = buttons});
}

void warning(QWidget* parent, const QString& text, const QString& detail) {
    show(parent, {.kind = Kind::Warning,
                  .title = QCoreApplication::translate("messages", "Warning"),
                  .text = text,
                  .detail = detail});
}

QMessageBox::StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
    return show(parent, {.kind = Kind::Information, .title = title, .text = text, .buttons = buttons});
}

QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                     QMessageBox::StandardButtons buttons) {
    return show(parent, {.kind = Kind::Question, .title = title, .text = text, .buttons = buttons});
}

// The responder's answer is ignored here, as is the real box's single OK button.
void about(QWidget* parent, const QString& title, const QString& text) {
    if (responder()) {
        responder()({.kind = Kind::About, .title = title, .text = text});
        return;
    }
    QMessageBox::about(parent, title, text);
}

void aboutQt(QWidget* parent) {
    if (responder()) {
        responder()({.kind = Kind::AboutQt, .title = QCoreApplication::translate("messages", "About Qt")});
        return;
    }
    QMessageBox::aboutQt(parent);
}

// The responder path never passes `initial`. Any button but Ok counts as a cancel, and an accepted
// empty text is returned as an empty string, not as nothing.
std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                               QLineEdit::EchoMode echo, const QString& initial) {
    if (responder()) {
        const Answer answer = responder()({.kind = Kind::TextInput,
                                           .title = title,
                                           .text = label,
                                           .buttons = QMessageBox::Ok | QMessageBox::Cancel,
                                           .echo = echo});
        if (answer.button != QMessageBox::Ok)
            return std::nullopt;
        return answer.text;
    }
    bool accepted = false;
    const QString text = QInputDialog::getText(parent, title, label, echo, initial, &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

namespace {

// `selected` starts as the first filter entry: "Text (*.txt);;All (*)" gives "Text (*.txt)". The
// real dialogs read it as the preselected filter and write back the one the user left chosen. In
// the responder path `text` carries the start folder, and an empty answer counts as a cancel.
std::optional<QString> askFileName(QWidget* parent, Kind kind, const QString& caption, const QString& dir,
                                   const QString& filter, QString* chosenFilter) {
    QString selected = filter.section(QStringLiteral(";;"), 0, 0);
    if (responder()) {
        const Answer answer = responder()({.kind = kind,
                                           .title = caption,
                                           .text = dir,
                                           .buttons = QMessageBox::Ok | QMessageBox::Cancel,
                                           .filter = filter});
        if (answer.button != QMessageBox::Ok || answer.text.isEmpty())
            return std::nullopt;
        if (chosenFilter)
            *chosenFilter = answer.filter.isEmpty() ? selected : answer.filter;
        return answer.text;
    }
    // The folder dialog takes no filter, so `selected` keeps its first-entry value (empty for
    // askExistingFolder).
    const QString chosen = kind == Kind::OpenFolder ? QFileDialog::getExistingDirectory(parent, caption, dir)
                           : kind == Kind::OpenFile
                               ? QFileDialog::getOpenFileName(parent, caption, dir, filter, &selected)
                               : QFileDialog::getSaveFileName(parent, caption, dir, filter, &selected);
    // This is written before the cancel check, so a cancelled real dialog still sets it. The
    // responder path returns before setting it.
    if (chosenFilter)
        *chosenFilter = selected;
    // The QFileDialog functions return an empty string when the user cancels.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

} // namespace

std::optional<QString> askOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                       const QString& filter) {
    return askFileName(parent, Kind::OpenFile, caption, dir, filter, nullptr);
}

std::optional<QString> askSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                       const QString& filter, QString* chosenFilter) {
    return askFileName(parent, Kind::SaveFile, caption, dir, filter, chosenFilter);
}

std::optional<QString> askExistingFolder(QWidget* parent, const QString& caption, const QString& dir) {
    return askFileName(parent, Kind::OpenFolder, caption, dir, {}, nullptr);
}

} // namespace messages
