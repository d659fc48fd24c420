#pragma once
// Keeps a Wayland compositor from going idle (blanking, locking) while a window is on screen:
// an idle inhibitor on the window's own surface. Qt makes that surface anew every time the
// window is shown, so the inhibitor follows it: made when the window is exposed while the
// screen is to be kept on, dropped when it is hidden or the hold ends. Off Wayland, and on a
// compositor without the protocol, it does nothing (the latter says so once on standard error).

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;
struct zwp_idle_inhibitor_v1;

namespace lumora::ui {

class WaylandIdleInhibitor : public QObject {
  public:
    explicit WaylandIdleInhibitor(QWidget* widget);
    ~WaylandIdleInhibitor() override;
    WaylandIdleInhibitor(const WaylandIdleInhibitor&) = delete;
    WaylandIdleInhibitor& operator=(const WaylandIdleInhibitor&) = delete;

    void keep(bool on);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void follow();
    void drop();

    QPointer<QWidget> widget_;
    QPointer<QWindow> window_;  // watched from the first show on
    bool kept_ = false;
    zwp_idle_inhibitor_v1* inhibitor_ = nullptr;
    void* surface_ = nullptr;  // the surface the inhibitor was made on
};

}  // namespace lumora::ui
