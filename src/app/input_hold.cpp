#include "input_hold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace mudatron::app {

InputHold::InputHold(QWidget* window) : window_(window) {
  QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold() {
  if (QCoreApplication* application = QCoreApplication::instance())
    application->removeEventFilter(this);
}

InputHold::Scope::Scope(InputHold& hold) : hold_(hold) { ++hold_.depth_; }

InputHold::Scope::~Scope() { hold_.leave(); }

void InputHold::leave() {
  --depth_;
  postDelivery();
}

void InputHold::postDelivery() {
  if (depth_ > 0 || held_.empty() || deliveryPosted_ || delivering_) return;
  // The handler is still on the stack of whatever event started it: deliver from the event
  // loop, once that event is done.
  deliveryPosted_ = true;
  QMetaObject::invokeMethod(this, &InputHold::deliver, Qt::QueuedConnection);
}

void InputHold::whenIdle(std::function<void()> action) {
  if (!holding()) {
    action();
    return;
  }
  held_.push_back({nullptr, nullptr, std::move(action)});
  postDelivery();
}

bool InputHold::isInputFor(QObject* watched, const QEvent* event) const {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
      break;
    default:
      return false;
  }
  if (window_.isNull() || watched == nullptr) return false;
  if (watched->isWidgetType()) return static_cast<QWidget*>(watched)->window() == window_;
  return watched->isWindowType() && watched == window_->windowHandle();
}

bool InputHold::eventFilter(QObject* watched, QEvent* event) {
  // Input passes while no handler runs and nothing waits before it; the delivery of held
  // input passes too, and what it leads to, until a handler starts again.
  if (depth_ == 0 && (held_.empty() || delivering_)) return false;
  if (!isInputFor(watched, event)) return false;
  held_.push_back({watched, std::unique_ptr<QEvent>(event->clone()), {}});
  event->accept();
  return true;
}

void InputHold::deliver() {
  deliveryPosted_ = false;
  if (depth_ > 0 || delivering_) return;  // the outermost handler's end delivers
  delivering_ = true;
  // A delivered key may start a handler that holds input again; it goes on once that handler
  // has returned, which is before sendEvent() returns.
  while (!held_.empty() && depth_ == 0) {
    Held next = std::move(held_.front());
    held_.pop_front();
    if (next.action) {
      const Scope scope(*this);  // a message box of its own: the window waits for it
      next.action();
      continue;
    }
    QObject* receiver = next.receiver.data();
    if (receiver == nullptr || window_.isNull()) continue;
    const QEvent::Type type = next.event->type();
    if (receiver->isWidgetType() &&
        (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod)) {
      // A key goes where the keyboard focus is now, as a key typed after the handler would.
      QWidget* focus = window_->focusWidget();
      receiver = focus != nullptr ? focus : window_.data();
    }
    QCoreApplication::sendEvent(receiver, next.event.get());
  }
  delivering_ = false;
}

}  // namespace mudatron::app
