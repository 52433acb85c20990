/*
 * Shows one operation's transfers: begin resets and shows a busy bar, showBytes updates the bar
 * and figures per notice, and end hides it. A lower byte count, the first notice, or 0 of 0
 * restarts the clock and notice count, so each transfer's estimate uses only its own rate. Cancel
 * disables itself on the first click until begin enables it again.
 */
#include "editor/transferProgress.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Notices with bytes done before the rate is trusted: the first blocks carry the module's
// start-up and the line's latency.
constexpr int NoticesBeforeEstimate = 3;

QString minutesAndSeconds(qint64 ms) {
    // Rounds up: 61001 ms gives 62 s, shown as "1:02"; only 0 ms shows "0:00".
    const qint64 seconds = (ms + 999) / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

TransferProgress::TransferProgress(QWidget* parent)
    : QWidget(parent), bar(new QProgressBar(this)), figures(new QLabel(this)),
      cancelButton(new QPushButton(this)) {
    setObjectName(QStringLiteral("transferProgress"));
    bar->setObjectName(QStringLiteral("barTransfer"));
    figures->setObjectName(QStringLiteral("lblTransfer"));
    cancelButton->setObjectName(QStringLiteral("btnCancelTransfer"));
    bar->setTextVisible(false);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar, 1);
    layout->addWidget(figures);
    layout->addWidget(cancelButton);
    // Disabled, the button keeps "Cancelling...", since retranslate resets the text of an enabled
    // button only.
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        cancelButton->setEnabled(false);
        cancelButton->setText(tr("Cancelling..."));
        emit cancelRequested();
    });
    QSizePolicy policy = sizePolicy();
    // The hidden widget keeps its room in the layout.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    retranslate();
    hide();
}

void TransferProgress::retranslate() {
    if (cancelButton->isEnabled())
        cancelButton->setText(tr("Cancel"));
    cancelButton->setToolTip(
        tr("Stop the transfer after the block on its way; the module stays ready for the "
           "next command."));
}

void TransferProgress::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(e);
}

void TransferProgress::begin() {
    lastDone = -1;
    notices = 0;
    bar->setRange(0, 0); // busy until the module announces the size
    figures->clear();
    cancelButton->setEnabled(true);
    retranslate();
    show();
}

void TransferProgress::showBytes(qint64 done, qint64 total) {
    if (done < lastDone || lastDone < 0 || (done == 0 && total == 0)) {
        clock.start();
        notices = 0;
    }
    lastDone = done;
    // An unknown total shows the busy bar with no figures, but the count is still kept to detect
    // the next transfer.
    if (total <= 0) {
        bar->setRange(0, 0);
        figures->clear();
        return;
    }
    // Only notices with bytes done count towards trusting the rate.
    if (done > 0)
        ++notices;
    bar->setRange(0, int(total));
    bar->setValue(int(qMin(done, total)));
    QString text = tr("%1 of %2 bytes").arg(done).arg(total);
    if (const std::optional<qint64> left = timeLeftMs(done, total, clock.elapsed(), notices))
        text += QLatin1String(", ") + tr("%1 left").arg(minutesAndSeconds(*left));
    figures->setText(text);
}

void TransferProgress::end() {
    hide();
}

// Done 2000 of 8000 after 4000 ms with 3 notices gives 6000 × 4000 / 2000 = 12000 ms; a finished
// transfer gives none.
std::optional<qint64> TransferProgress::timeLeftMs(qint64 done, qint64 total, qint64 elapsedMs, int notices) {
    if (notices < NoticesBeforeEstimate || done <= 0 || done >= total || elapsedMs <= 0)
        return std::nullopt;
    return (total - done) * elapsedMs / done;
}
