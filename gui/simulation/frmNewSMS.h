#pragma once

// Composes one SMS (phone number and text) for the simulation window's list.

#include <QDialog>

#include <memory>

class Ui_frmNewSMS;
class frmSimulation;

class frmNewSMS : public QDialog {
    Q_OBJECT

public:
    explicit frmNewSMS(frmSimulation* window);
    ~frmNewSMS() override;

public slots:
    void addNewSMS();
    void AddCross();
    void languageChange();

private slots:
    // Shows how many SMS characters the text holds, in which alphabet, against one message's limit.
    void showLength();

private:
    // Asks before a text leaves the GSM alphabet and refuses one longer than one SMS holds; true
    // when the text may be added.
    bool textAccepted();

protected:
    void changeEvent(QEvent* event) override;

private:
    std::unique_ptr<Ui_frmNewSMS> ui;
    frmSimulation* window;
};
