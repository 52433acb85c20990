/*
 * A modal dialog that shows one message's text, phone number and time, filled once by the
 * constructor, and retranslates its labels when the application's language changes.
 */
#include "frmDetails.h"

#include "ui_frmDetails.h"

#include <QDateTime>

frmDetails::frmDetails(const QString& text, const QString& phone, const QDateTime& time, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui_frmDetails>()) {
    ui->setupUi(this);
    ui->teText->setPlainText(text);
    ui->lePhone->setText(phone);
    ui->leTime->setText(time.toString(Qt::TextDate));
    connect(ui->buttonOk, &QPushButton::clicked, this, &frmDetails::accept);
}

frmDetails::~frmDetails() = default;

void frmDetails::languageChange() {
    ui->retranslateUi(this);
}

void frmDetails::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    // The base handler still runs after retranslation, so every other change event keeps its
    // default handling.
    QDialog::changeEvent(event);
}
