#pragma once

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QWidget;

namespace mudatron::app {

// Holds the user's input to one window while the window's model is inside a handler, and
// delivers it once the outermost handler has returned.
//
// A handler can run an event loop of its own: a modal dialog opened from inside it. A key or
// click already queued for the window when that loop runs, or when the dialog has closed and
// the handler is not done (Qt 6.5 and later process events right after a modal dialog), would
// otherwise reach a field in the middle of the model's pass. Held input is delivered in the
// order it came, as if it came after the handler: keys go to whatever holds the focus then,
// clicks to the control they were aimed at.
class InputHold final : public QObject {
 public:
  // Watches the input of `window` (and of every widget in it) from now on.
  explicit InputHold(QWidget* window);
  ~InputHold() override;
  InputHold(const InputHold&) = delete;
  InputHold& operator=(const InputHold&) = delete;

  // While a Scope lives, a handler runs: input to the window is held.
  class [[nodiscard]] Scope {
   public:
    explicit Scope(InputHold& hold);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    InputHold& hold_;
  };

  // Runs `action` at once when no handler runs and no input is held; otherwise after the held
  // input that came before it, once the handlers have returned.
  void whenIdle(std::function<void()> action);

  bool holding() const { return depth_ > 0 || !held_.empty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Held {
    QPointer<QObject> receiver;     // an event, for this receiver,
    std::unique_ptr<QEvent> event;  // or
    std::function<void()> action;   // an action
  };

  bool isInputFor(QObject* watched, const QEvent* event) const;
  void leave();
  void postDelivery();
  void deliver();

  QPointer<QWidget> window_;
  int depth_ = 0;
  bool delivering_ = false;
  bool deliveryPosted_ = false;
  std::deque<Held> held_;
};

}  // namespace mudatron::app
