#include "frmNewSMS.h"

#include "frmSimulation.h"
#include "messages.h"
#include "smsPdu.h"
#include "ui_frmNewSMS.h"

frmNewSMS::frmNewSMS(frmSimulation* owner) : QDialog(owner), ui(std::make_unique<Ui_frmNewSMS>()), window(owner) {
    ui->setupUi(this);
    connect(ui->buttonOk, &QPushButton::clicked, this, &frmNewSMS::addNewSMS);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &frmNewSMS::reject);
    connect(ui->buttonCross, &QPushButton::clicked, this, &frmNewSMS::AddCross);
    ui->leText->setFocus();
}

frmNewSMS::~frmNewSMS() = default;

void frmNewSMS::addNewSMS() {
    // A sender longer than an SMS address holds would reach the module cut short.
    const QString phone = ui->lePhone->text();
    if (!phone.isEmpty() && !modem::senderProblem(phone.toStdString()).empty()) {
        messages::error(this, tr("The sender \"%1\" does not fit in an SMS: a phone number has at most 20 "
                                 "digits and a name at most 11 characters. Shorten it.")
                                  .arg(phone));
        ui->lePhone->setFocus();
        return;
    }
    const bool added = !phone.isEmpty();
    if (added)
        window->addMessageToList(ui->leText->text(), phone);
    done(added ? Accepted : Rejected);
}

void frmNewSMS::AddCross() {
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
