/*
 * A dialog that composes one SMS for the simulation window's composition list. The count under the
 * text follows every edit and uses the same length rules as the check made on OK. On OK the sender
 * is checked for size, then the text for alphabet and length, and only a message that passes both
 * reaches the window's list. An empty sender closes the dialog as rejected without adding
 * anything.
 */
#include "frmNewSMS.h"

#include "frmSimulation.h"
#include "gsmText.h"
#include "messages.h"
#include "moduleText.h"
#include "smsPdu.h"
#include "ui_frmNewSMS.h"

frmNewSMS::frmNewSMS(frmSimulation* owner) : QDialog(owner), ui(std::make_unique<Ui_frmNewSMS>()), window(owner) {
    ui->setupUi(this);
    // OK goes through addNewSMS rather than accept, so the dialog stays open when a check fails.
    connect(ui->buttonOk, &QPushButton::clicked, this, &frmNewSMS::addNewSMS);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &frmNewSMS::reject);
    connect(ui->buttonCross, &QPushButton::clicked, this, &frmNewSMS::AddCross);
    connect(ui->leText, &QLineEdit::textChanged, this, &frmNewSMS::showLength);
    // Called once here because textChanged does not fire for the starting empty text.
    showLength();
    ui->leText->setFocus();
}

namespace {

// The text as code points by way of UTF-8, the form the length and alphabet functions take; a
// character outside the basic plane is one element here, not two UTF-16 units.
std::u32string codePoints(const QString& text) {
    return modem::utf8Decode(text.toStdString());
}

} // namespace

void frmNewSMS::showLength() {
    const modem::SmsLength length = modem::smsLength(codePoints(ui->leText->text()));
    const QString alphabet = length.gsm ? tr("GSM 7-bit") : tr("UCS2: characters outside the GSM alphabet");
    // More than one part means the text no longer fits one message, so the label shows the
    // single-message limit instead of an "N of M" count.
    if (length.parts > 1)
        ui->lblCount->setText(tr("%1 characters (%2): more than one SMS holds (%3)")
                                  .arg(length.characters)
                                  .arg(alphabet)
                                  .arg(length.single));
    else
        ui->lblCount->setText(
            tr("%1 of %2 characters (%3)").arg(length.characters).arg(length.single).arg(alphabet));
    QPalette palette = ui->lblCount->palette();
    // Dark red only over the limit; otherwise the text label's colour, so the count matches the
    // rest of the dialog.
    palette.setColor(QPalette::WindowText,
                     length.parts > 1 ? Qt::darkRed : ui->lblText->palette().color(QPalette::WindowText));
    ui->lblCount->setPalette(palette);
}

bool frmNewSMS::textAccepted() {
    const std::u32string text = codePoints(ui->leText->text());
    const modem::SmsLength length = modem::smsLength(text);
    if (!length.gsm) {
        const std::u32string missing = modem::outsideGsm(text);
        QStringList shown;
        // Each code point is turned back into a one-character string so the list can be shown
        // separated by spaces.
        for (char32_t ch : missing)
            shown << QString::fromUcs4(&ch, 1);
        const auto answer = messages::question(
            this, tr("Characters outside the GSM alphabet"),
            tr("The text holds characters the GSM alphabet lacks: %1.\n\nSend it in UCS2? One SMS then holds "
               "70 characters instead of 160. Choose No to change the text.")
                .arg(shown.join(QStringLiteral(" "))));
        if (answer != QMessageBox::Yes) {
            ui->leText->setFocus();
            return false;
        }
    }
    // Checked after the alphabet question because UCS2 lowers the limit: a text of 100 characters
    // fits in 160 GSM 7-bit characters but not in 70 UCS2 ones.
    if (length.parts > 1) {
        messages::error(this,
                        tr("The text has %1 characters, but one SMS holds %2 (%3). The module reads single "
                           "messages only: shorten the text.")
                            .arg(length.characters)
                            .arg(length.single)
                            .arg(length.gsm ? tr("GSM 7-bit") : tr("UCS2")));
        ui->leText->setFocus();
        return false;
    }
    return true;
}

frmNewSMS::~frmNewSMS() = default;

void frmNewSMS::addNewSMS() {
    // A sender longer than an SMS address holds would reach the module cut short.
    const QString phone = ui->lePhone->text();
    // An empty sender skips this check; the lines below then close the dialog without adding
    // anything.
    if (!phone.isEmpty() && !modem::senderProblem(phone.toStdString()).empty()) {
        messages::error(this, tr("The sender \"%1\" does not fit in an SMS: a phone number has at most 20 "
                                 "digits and a name at most 11 characters. Shorten it.")
                                  .arg(phone));
        ui->lePhone->setFocus();
        return;
    }
    // Nothing is added without a sender, yet the dialog still closes.
    const bool added = !phone.isEmpty();
    if (added && !textAccepted())
        return;
    if (added)
        window->addMessageToList(ui->leText->text(), phone);
    // Rejected tells the caller of exec that nothing was added; any failed check has already
    // returned and left the dialog open.
    done(added ? Accepted : Rejected);
}

void frmNewSMS::AddCross() {
    // Appends at the end rather than at the cursor, then returns focus so typing can go on.
    ui->leText->setText(ui->leText->text() + QLatin1Char('#'));
    ui->leText->setFocus();
}

void frmNewSMS::languageChange() {
    ui->retranslateUi(this);
}

void frmNewSMS::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}
