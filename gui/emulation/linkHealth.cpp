/*
 * Records each poll's outcome and turns it into one status line. succeeded stamps the time and
 * ends the failure run, failed lengthens it, and text picks the lost-link message first, then the
 * all-well one, then the failure count with advice.
 */
#include "linkHealth.h"

#include <QLocale>

// After failures, this sets the count back to zero, so text reports the last successful poll
// again.
void LinkHealth::succeeded(const QDateTime& at) {
    lastAnswer = at;
    failuresInRow = 0;
}

void LinkHealth::failed() {
    ++failuresInRow;
}

namespace {

// Gives an empty string for an invalid time.
QString clock(const QDateTime& at) {
    return at.isValid() ? QLocale().toString(at.toLocalTime().time(), QStringLiteral("HH:mm:ss")) : QString();
}

} // namespace

QString LinkHealth::text() const {
    const QString when = clock(lastAnswer);
    // Being lost outranks the failure count: with three missed polls and a lost link, only the
    // lost message shows.
    if (isLost())
        return (lastAnswer.isValid()
                    ? tr("Link lost at %1; last values shown (from %2).").arg(clock(lostAt), when)
                    : tr("Link lost at %1; the module had sent no values.").arg(clock(lostAt))) +
               QLatin1Char(' ') + tr("Press Reconnect once the module is reachable again.");
    if (failuresInRow == 0)
        return lastAnswer.isValid() ? tr("Last successful poll at %1.").arg(when)
                                    : tr("Waiting for the module's first answer.");
    const QString advice = tr("Check the module's power and cable.");
    // The count is passed to tr, so %n takes the singular or plural wording.
    if (!lastAnswer.isValid())
        return tr("The module has not answered %n poll(s); none has succeeded yet.", nullptr, failuresInRow) +
               QLatin1Char(' ') + advice;
    return tr("The module has not answered the last %n poll(s); last successful poll at %1.", nullptr, failuresInRow)
               .arg(when) +
           QLatin1Char(' ') + advice;
}
