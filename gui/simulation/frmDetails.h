#pragma once

// Shows one received SMS: its phone number, its text and when it arrived.

#include <QDialog>

#include <memory>

class QDateTime;
class Ui_frmDetails;

class frmDetails : public QDialog {
    Q_OBJECT

public:
    frmDetails(const QString& text, const QString& phone, const QDateTime& time, QWidget* parent = nullptr);
    ~frmDetails() override;

public slots:
    void languageChange();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_frmDetails> ui;
};
