// The one window: a GTK window whose whole surface is the web view showing the
// embedded interface, with the bridge installed.
#pragma once

#include <memory>

#include "command_table.h"
#include "event_hub.h"
#include "gobject_ptr.h"

typedef struct _GtkApplication GtkApplication;
typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitWebContext WebKitWebContext;

namespace ondeo {

class MainWindow {
 public:
  // Main thread. Opens and shows the window. `table` and `events` must outlive it.
  MainWindow(GtkApplication* app, const CommandTable& table, EventHub& events);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Null once the window was destroyed.
  GtkWindow* window() const { return window_; }
  void present();

 private:
  static void on_destroy(GtkWindow* window, MainWindow* self);
  void track_size_changes();

  EventHub& events_;
  GObjectPtr<WebKitWebContext> context_;
  GtkWindow* window_ = nullptr;  // owned by GTK (a toplevel of the application)
  WebKitWebView* view_ = nullptr;
  int last_width_ = 0, last_height_ = 0;
};

// Whether the web view may be driven by WebDriver: only when the process was
// started by the WebKit driver, which announces its inspector address.
bool started_by_web_driver();

}  // namespace ondeo
