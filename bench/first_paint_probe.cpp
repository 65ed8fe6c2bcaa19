// Linked into the start-up benchmark's builds only (tarnik_startup, bare_dialog):
// once the first window has painted, writes "first-paint-ns N" (CLOCK_MONOTONIC) on
// standard error and closes that window, which ends the program.
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

class FirstPaintProbe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!m_seen && e->type() == QEvent::Paint && w && w->isWindow()) {
            m_seen = true;
            // After the paint this event starts has been done.
            QTimer::singleShot(0, w, [w] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::fprintf(stderr, "first-paint-ns %lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void InstallProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
