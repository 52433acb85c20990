#pragma once
// The progress of one module operation's EEPROM transfers beside the link's progress text: a bar
// of the bytes done, the bytes and the time left as figures, and a Cancel button. The time left
// is estimated from the rate of the running transfer so far, once a few blocks have shown it.

#include <QElapsedTimer>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

class TransferProgress : public QWidget {
    Q_OBJECT

public:
    explicit TransferProgress(QWidget* parent = nullptr);

    // A module operation starts: the bar shows, empty, with Cancel enabled.
    void begin();
    // Bytes of the running transfer; a count lower than the last one starts the next transfer
    // (the backup read, the write, the read-back) and its estimate afresh.
    void showBytes(qint64 done, qint64 total);
    // The operation ended: the bar hides, keeping its place so that nothing below it moves.
    void end();

    // The time left of `total` bytes after `done` took `elapsedMs`; none before `done` covers a
    // few blocks' worth of notices.
    static std::optional<qint64> timeLeftMs(qint64 done, qint64 total, qint64 elapsedMs, int notices);

signals:
    void cancelRequested();

private:
    void retranslate();
    void changeEvent(QEvent* e) override;

    QProgressBar* bar;
    QLabel* figures;
    QPushButton* cancelButton;
    QElapsedTimer clock;
    qint64 lastDone = -1;
    int notices = 0; // progress notices with bytes done in the running transfer
};
