#include "platform/gtk/gtk_frontend.h"

#include "platform/drop_uri.h"
#include "platform/view_scale.h"
#include "platform/wheel.h"

#include <gdk/gdkx.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

GtkFrontEnd* Self(gpointer data) { return static_cast<GtkFrontEnd*>(data); }

void PushSimple(GtkFrontEnd* fe, WindowEvent::Kind kind, int32_t value = 0) {
    WindowEvent e;
    e.kind = kind;
    e.value = value;
    fe->Push(std::move(e));
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    // A close request while the game's own box or menu is up is dropped:
    // one question at a time.
    if (Self(data)->OwnPopupOpen()) return TRUE;
    // The game decides whether closing ends it.
    PushSimple(Self(data), WindowEvent::Kind::Close);
    return TRUE;
}

void OnDestroy(GtkWidget*, gpointer data) {
    Self(data)->Forget();
    PushSimple(Self(data), WindowEvent::Kind::Destroyed);
}

gboolean OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer data) {
    Self(data)->NoteActive(true);
    PushSimple(Self(data), WindowEvent::Kind::Activate, 1);
    return FALSE;
}

gboolean OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer data) {
    // Keys let go elsewhere send their release elsewhere.
    Self(data)->ForgetHeldKeys();
    // The game's own menus and boxes take the focus without the player
    // leaving the game.
    if (Self(data)->OwnPopupOpen()) return FALSE;
    Self(data)->NoteActive(false);
    PushSimple(Self(data), WindowEvent::Kind::Activate, 0);
    return FALSE;
}

gboolean OnWindowState(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0) {
        const bool iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
        Self(data)->NoteActive(!iconified);
        PushSimple(Self(data), WindowEvent::Kind::Activate, iconified ? 0 : 1);
    }
    return FALSE;
}

gboolean OnMap(GtkWidget*, GdkEvent*, gpointer data) {
    // Without a window manager no focus ever arrives; a shown window plays.
    Self(data)->NoteActive(true);
    PushSimple(Self(data), WindowEvent::Kind::Activate, 1);
    return FALSE;
}

gboolean OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    if (event->button == 1 && event->type == GDK_BUTTON_PRESS) Self(data)->NoteButtonPress();
    if (event->button == 3 && event->type == GDK_BUTTON_PRESS) {
        Self(data)->KeepTriggerEvent(reinterpret_cast<GdkEvent*>(event));
        WindowEvent e;
        e.kind = WindowEvent::Kind::RightButtonDown;
        e.point = Self(data)->ToGame(event->x, event->y);
        Self(data)->Push(std::move(e));
    }
    return FALSE;
}

gboolean OnButtonRelease(GtkWidget*, GdkEventButton* event, gpointer data) {
    if (event->button != 1) return FALSE;
    WindowEvent e;
    e.kind = WindowEvent::Kind::LeftButtonUp;
    e.point = Self(data)->ToGame(event->x, event->y);
    Self(data)->Push(std::move(e));
    return FALSE;
}

gboolean OnScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
    ScrollKind kind = ScrollKind::Other;
    if (event->direction == GDK_SCROLL_UP) kind = ScrollKind::Up;
    if (event->direction == GDK_SCROLL_DOWN) kind = ScrollKind::Down;
    if (event->direction == GDK_SCROLL_SMOOTH) kind = ScrollKind::Smooth;
    const int32_t value = WheelValue(kind, event->delta_y);
    if (value != 0) PushSimple(Self(data), WindowEvent::Kind::Wheel, value);
    return TRUE;
}

gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    const char* name = gdk_keyval_name(gdk_keyval_to_upper(event->keyval));
    if (!name) return FALSE;
    WindowEvent e;
    e.kind = WindowEvent::Kind::Key;
    e.key.key = name;
    e.key.ctrl = (event->state & GDK_CONTROL_MASK) != 0;
    e.key.alt = (event->state & GDK_MOD1_MASK) != 0;
    e.key.shift = (event->state & GDK_SHIFT_MASK) != 0;
    e.key.repeat = Self(data)->KeyDown(event->hardware_keycode);
    Self(data)->Push(std::move(e));
    // Shortcuts, mnemonics and the function keys go on to the window's
    // own handling; the game's keys would otherwise move the focus about.
    const bool functionKey = event->keyval >= GDK_KEY_F1 && event->keyval <= GDK_KEY_F35;
    return !e.key.ctrl && !e.key.alt && !functionKey;
}

gboolean OnKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
    Self(data)->KeyUp(event->hardware_keycode);
    return FALSE;
}

gboolean OnGuardedKeyPress(GtkWidget*, GdkEventKey* event, gpointer guarded) {
    return static_cast<std::set<uint16_t>*>(guarded)->count(event->hardware_keycode) != 0;
}

gboolean OnGuardedKeyRelease(GtkWidget*, GdkEventKey* event, gpointer guarded) {
    static_cast<std::set<uint16_t>*>(guarded)->erase(event->hardware_keycode);
    return FALSE;
}

gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    Self(data)->Paint(cr, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    return TRUE;
}

void OnDragData(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* selection, guint, guint,
                gpointer data) {
    // The drop site finishes the drag itself once this returns.
    std::vector<std::string> uris;
    gchar** list = gtk_selection_data_get_uris(selection);
    for (gchar** uri = list; uri && *uri; ++uri) uris.emplace_back(*uri);
    g_strfreev(list);
    WindowEvent e;
    e.kind = WindowEvent::Kind::Drop;
    e.paths = PathsFromUris(uris);
    if (!e.paths.empty()) Self(data)->Push(std::move(e));
}

gboolean OnTimeout(gpointer flag) {
    *static_cast<bool*>(flag) = true;
    return G_SOURCE_REMOVE;
}

}  // namespace

bool GtkFrontEnd::WindowManagerRuns() const {
    GdkScreen* screen = window_ ? gtk_widget_get_screen(window_) : gdk_screen_get_default();
    if (!screen || !GDK_IS_X11_SCREEN(screen)) return true;
    const char* name = gdk_x11_screen_get_window_manager_name(screen);
    return name && std::strcmp(name, "unknown") != 0;
}

GtkFrontEnd::GtkFrontEnd() {
    image_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
}

GtkFrontEnd::~GtkFrontEnd() {
    // A measuring aid for developers, not a game setting.
    if (std::getenv("POMURU_PAINT_STATS") && paints_ > 1 && lastPaintMs_ != firstPaintMs_) {
        const double seconds = (lastPaintMs_ - firstPaintMs_) / 1000.0;
        std::fprintf(stderr, "painted %llu frames in %.2f s: %.1f per second\n",
                     static_cast<unsigned long long>(paints_), seconds, (paints_ - 1) / seconds);
    }
    DestroyMainWindow();
    if (trigger_) gdk_event_free(trigger_);
    if (accelGroup_) g_object_unref(accelGroup_);
    cairo_surface_destroy(image_);
}

uint32_t GtkFrontEnd::NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void GtkFrontEnd::SleepMs(uint32_t ms) { SleepUntilMicros(MonotonicMicros() + uint64_t{ms} * 1000u); }

uint64_t GtkFrontEnd::MonotonicMicros() { return static_cast<uint64_t>(g_get_monotonic_time()); }

void GtkFrontEnd::SleepUntilMicros(uint64_t when) {
    // Sleeping inside GLib lets GTK paint while the frame waits; a plain
    // sleep makes its frame clock skip every other paint. A source with a
    // ready time on GLib's own monotonic clock wakes at most a millisecond
    // late and never early, where a millisecond timeout counted from now
    // drifts by the part of a millisecond already gone.
    if (when <= MonotonicMicros()) return;
    bool done = false;
    GSource* source = g_timeout_source_new(G_MAXUINT);
    g_source_set_ready_time(source, static_cast<gint64>(when));
    g_source_set_callback(source, OnTimeout, &done, nullptr);
    g_source_attach(source, nullptr);
    while (!done) g_main_context_iteration(nullptr, TRUE);
    g_source_destroy(source);
    g_source_unref(source);
}

uint32_t GtkFrontEnd::CalendarSeconds() { return static_cast<uint32_t>(time(nullptr)); }

// Asks the X server where the pointer is now and which buttons are down,
// as the game samples them once a frame rather than from events.
bool GtkFrontEnd::QueryPointer(double& x, double& y, GdkModifierType& mask) const {
    if (!area_) return false;
    GdkWindow* w = gtk_widget_get_window(area_);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(area_));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!w || !pointer) return false;
    gdk_window_get_device_position_double(w, pointer, &x, &y, &mask);
    return true;
}

uint16_t GtkFrontEnd::PollLeftButton() {
    uint16_t state = pressedSincePoll_ ? 0x0001 : 0;
    pressedSincePoll_ = false;
    double x = 0, y = 0;
    GdkModifierType mask{};
    if (QueryPointer(x, y, mask) && (mask & GDK_BUTTON1_MASK) != 0) state |= 0x8000;
    return state;
}

bool GtkFrontEnd::CursorPos(Point& out) {
    double x = 0, y = 0;
    GdkModifierType mask{};
    if (!QueryPointer(x, y, mask)) return false;
    out = ToGame(x, y);
    return true;
}

Point GtkFrontEnd::ToGame(double x, double y) const {
    if (!area_) return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return MapToGame(x, y, gtk_widget_get_allocated_width(area_), gtk_widget_get_allocated_height(area_));
}

// Window mode shows the picture at the largest whole scale the monitor's
// work area holds with the menu bar and the window's frame: crisp pixels,
// and the game still a comfortable size on a large screen.
void GtkFrontEnd::SizeForWindowMode() {
    if (!area_) return;
    int32_t scale = 1;
    GdkDisplay* display = gtk_widget_get_display(area_);
    GdkWindow* w = window_ ? gtk_widget_get_window(window_) : nullptr;
    GdkMonitor* monitor =
        w ? gdk_display_get_monitor_at_window(display, w) : gdk_display_get_primary_monitor(display);
    if (!monitor && gdk_display_get_n_monitors(display) > 0) monitor = gdk_display_get_monitor(display, 0);
    if (monitor) {
        GdkRectangle work{};
        gdk_monitor_get_workarea(monitor, &work);
        int menuHeight = 0;
        if (menuBar_) {
            // A hidden widget asks for no room; the menu bar shows in window
            // mode anyway, and it must be counted before the window maps.
            gtk_widget_show_all(menuBar_);
            gtk_widget_get_preferred_height(menuBar_, nullptr, &menuHeight);
        }
        constexpr int kFrameAllowance = 48;  // the window manager's title bar and borders
        scale = WindowScale(work.width, work.height, menuHeight + kFrameAllowance);
    }
    gtk_widget_set_size_request(area_, kWidth * scale, kHeight * scale);
}

bool GtkFrontEnd::CreateMainWindow(const std::string& title, const Menu& menu,
                                   std::span<const std::span<const uint8_t>> iconPngs) {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    pads_ = std::make_unique<Gamepads>();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);
    SetIcon(iconPngs);
    box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window_), box_);
    SetMenuBar(&menu);
    area_ = gtk_drawing_area_new();
    gtk_widget_set_size_request(area_, kWidth, kHeight);
    gtk_widget_set_can_focus(area_, TRUE);
    gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                     GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                     GDK_KEY_RELEASE_MASK);
    gtk_box_pack_end(GTK_BOX(box_), area_, TRUE, TRUE, 0);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(OnDestroy), this);
    g_signal_connect(window_, "focus-in-event", G_CALLBACK(OnFocusIn), this);
    g_signal_connect(window_, "focus-out-event", G_CALLBACK(OnFocusOut), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(OnWindowState), this);
    g_signal_connect(window_, "map-event", G_CALLBACK(OnMap), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(window_, "key-release-event", G_CALLBACK(OnKeyRelease), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(OnButtonRelease), this);
    g_signal_connect(area_, "scroll-event", G_CALLBACK(OnScroll), this);
    g_signal_connect(area_, "draw", G_CALLBACK(OnDraw), this);
    g_signal_connect(area_, "drag-data-received", G_CALLBACK(OnDragData), this);
    // The window exists for the desktop from now on, hidden until shown,
    // so that the startup dialog has its owner.
    gtk_widget_realize(window_);
    SizeForWindowMode();
    return true;
}

void GtkFrontEnd::ShowMainWindow() {
    if (!window_) return;
    // Buttons pressed while the settings dialog was up were for the dialog.
    if (pads_) {
        std::vector<KeyEvent> stale;
        pads_->Poll(NowMs(), stale, false);
    }
    gtk_widget_show_all(window_);
    ShowSystemCursor(!cursorHidden_);
}

void GtkFrontEnd::DestroyMainWindow() {
    if (!window_) return;
    GtkWidget* w = window_;
    gtk_widget_destroy(w);
    Forget();
}

void GtkFrontEnd::SetFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    if (!window_) return;
    // Without a window manager nobody acts on the full-screen request, so
    // the window covers its monitor by itself.
    const bool managed = WindowManagerRuns();
    if (fullScreen) {
        gtk_window_fullscreen(GTK_WINDOW(window_));
        if (!managed) {
            GdkRectangle area{0, 0, kWidth, kHeight};
            GdkDisplay* display = gtk_widget_get_display(window_);
            GdkWindow* w = gtk_widget_get_window(window_);
            GdkMonitor* monitor = w ? gdk_display_get_monitor_at_window(display, w)
                                    : gdk_display_get_primary_monitor(display);
            if (monitor) gdk_monitor_get_geometry(monitor, &area);
            gtk_window_move(GTK_WINDOW(window_), area.x, area.y);
            gtk_window_resize(GTK_WINDOW(window_), area.width, area.height);
        }
    } else {
        gtk_window_unfullscreen(GTK_WINDOW(window_));
        SizeForWindowMode();
        if (!managed) gtk_window_resize(GTK_WINDOW(window_), 1, 1);
    }
}

void GtkFrontEnd::MoveWindowTopLeft() {
    // Full screen places itself; the window goes to the corner on every switch.
    if (!window_ || fullScreen_) return;
    gtk_window_move(GTK_WINDOW(window_), 0, 0);
    gtk_window_resize(GTK_WINDOW(window_), 1, 1);  // back to its natural size
}

Result GtkFrontEnd::Present(const Surface& frame) {
    if (!area_) return Result::Ok;
    cairo_surface_flush(image_);
    unsigned char* data = cairo_image_surface_get_data(image_);
    const int stride = cairo_image_surface_get_stride(image_);
    const int rows = std::min(frame.Height(), kHeight), cols = std::min(frame.Width(), kWidth);
    if (frame.Format() == PixelFormat::Xrgb8888) {
        for (int y = 0; y < rows; ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride, frame.Row(y), static_cast<size_t>(cols) * 4);
    } else {
        const PixelMasks m = frame.Masks();
        const uint32_t gShift = m.green == 0x07E0 ? 5 : 5, gBits = m.green == 0x07E0 ? 6 : 5;
        const uint32_t rShift = m.red == 0xF800 ? 11 : 10;
        for (int y = 0; y < rows; ++y) {
            const auto* src = reinterpret_cast<const uint16_t*>(frame.Row(y));
            auto* dst = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
            for (int x = 0; x < cols; ++x) {
                const uint32_t p = src[x];
                const uint32_t r = ((p >> rShift) & 31) * 255 / 31;
                const uint32_t g = ((p >> gShift) & ((1u << gBits) - 1)) * 255 / ((1u << gBits) - 1);
                const uint32_t b = (p & 31) * 255 / 31;
                dst[x] = (r << 16) | (g << 8) | b;
            }
        }
    }
    cairo_surface_mark_dirty(image_);
    presented_ = true;
    return Result::Ok;
}

void GtkFrontEnd::FrameDue() {
    // The frame made in the previous period is painted when the next one
    // is due: however long its work took within the period, the paints
    // keep the frame clock's own even beat. It costs one period of delay.
    PaintPresented();
}

void GtkFrontEnd::PaintPresented() {
    if (!presented_) return;
    presented_ = false;
    PaintNow();
}

void GtkFrontEnd::PaintNow() {
    // Painting at a moment the game chooses, rather than waiting for GTK's
    // frame clock, shows every frame the game presents: the two clocks
    // otherwise beat and a frame is lost now and then.
    GdkWindow* top = window_ ? gtk_widget_get_window(window_) : nullptr;
    if (!top || !gtk_widget_get_mapped(area_) ||
        (gdk_window_get_state(top) & GDK_WINDOW_STATE_ICONIFIED) != 0) {
        gtk_widget_queue_draw(area_);
        return;
    }
    GtkAllocation a;
    gtk_widget_get_allocation(area_, &a);
    const cairo_rectangle_int_t rect{a.x, a.y, a.width, a.height};
    cairo_region_t* region = cairo_region_create_rectangle(&rect);
    GdkDrawingContext* context = gdk_window_begin_draw_frame(top, region);
    if (context) {
        cairo_t* cr = gdk_drawing_context_get_cairo_context(context);
        cairo_save(cr);
        cairo_translate(cr, a.x, a.y);
        Paint(cr, a.width, a.height);
        cairo_restore(cr);
        gdk_window_end_draw_frame(top, context);
    }
    cairo_region_destroy(region);
}

void GtkFrontEnd::Paint(cairo_t* cr, int width, int height) {
    lastPaintMs_ = NowMs();
    if (paintLog_) paintLog_->push_back(MonotonicMicros());
    if (paints_++ == 0) firstPaintMs_ = lastPaintMs_;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    const Fit fit = FitInto(width, height);
    const double scale = fit.scale;
    cairo_translate(cr, fit.x, fit.y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, image_, 0, 0);
    // Whole scales stay crisp; full screen on an odd monitor size smooths.
    const bool whole = scale == static_cast<int>(scale);
    cairo_pattern_set_filter(cairo_get_source(cr), whole ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
}

void GtkFrontEnd::ShowSystemCursor(bool show) {
    cursorHidden_ = !show;
    if (!area_) return;
    GdkWindow* w = gtk_widget_get_window(area_);
    if (!w) return;
    if (show) {
        gdk_window_set_cursor(w, nullptr);
        return;
    }
    GdkCursor* blank = gdk_cursor_new_for_display(gtk_widget_get_display(area_), GDK_BLANK_CURSOR);
    gdk_window_set_cursor(w, blank);
    g_object_unref(blank);
}

void GtkFrontEnd::AcceptDrops(bool accept) {
    if (!area_) return;
    if (!accept) {
        gtk_drag_dest_unset(area_);
        return;
    }
    gtk_drag_dest_set(area_, GTK_DEST_DEFAULT_ALL, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_dest_add_uri_targets(area_);
}

void GtkFrontEnd::RaiseMainWindow() {
    if (window_) gtk_window_present(GTK_WINDOW(window_));
}

MessageAnswer GtkFrontEnd::MessageBox(const std::string& text, const std::string& caption,
                                      MessageButtons buttons) {
    PaintPresented();
    GtkWidget* dialog = gtk_message_dialog_new(window_ ? GTK_WINDOW(window_) : nullptr, GTK_DIALOG_MODAL,
                                               buttons == MessageButtons::Ok ? GTK_MESSAGE_INFO : GTK_MESSAGE_QUESTION,
                                               GTK_BUTTONS_NONE, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), caption.c_str());
    gtk_dialog_add_button(GTK_DIALOG(dialog), "OK", GTK_RESPONSE_OK);
    if (buttons == MessageButtons::OkCancel) gtk_dialog_add_button(GTK_DIALOG(dialog), "キャンセル", GTK_RESPONSE_CANCEL);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    if (cursorHidden_ && area_ && gtk_widget_get_window(area_)) gdk_window_set_cursor(gtk_widget_get_window(area_), nullptr);
    // A key still held from the game (the Return that pressed the quit
    // button) goes on repeating into the box, and must not answer it.
    std::set<uint16_t> guarded;
    guarded.swap(heldKeys_);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnGuardedKeyPress), &guarded);
    g_signal_connect(dialog, "key-release-event", G_CALLBACK(OnGuardedKeyRelease), &guarded);
    ++modalDepth_;
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    --modalDepth_;
    // Still held afterwards, they stay repeats for the game as well.
    heldKeys_.insert(guarded.begin(), guarded.end());
    gtk_widget_destroy(dialog);
    if (cursorHidden_) ShowSystemCursor(false);
    // Escape and the close button count as Cancel.
    return response == GTK_RESPONSE_OK ? MessageAnswer::Ok : MessageAnswer::Cancel;
}

bool GtkFrontEnd::PollEvent(WindowEvent& out) {
    // An open menu of the menu bar holds the game as the popup menu's own
    // loop does: no frame runs until it closes or sends a command, so the
    // idle wait and the play clock see no frames under it either.
    while (events_.empty() && (menusShown_ > 0 || g_main_context_pending(nullptr)))
        g_main_context_iteration(nullptr, menusShown_ > 0);
    if (events_.empty()) PollPads();
    if (events_.empty()) return false;
    out = std::move(events_.front());
    events_.pop_front();
    return true;
}

void GtkFrontEnd::PollPads() {
    if (!pads_) return;
    std::vector<KeyEvent> keys;
    // A paused game hears nothing of the pads, nor later of what was
    // pressed meanwhile.
    pads_->Poll(NowMs(), keys, active_);
    for (KeyEvent& key : keys) {
        WindowEvent e;
        e.kind = WindowEvent::Kind::Key;
        e.key = std::move(key);
        Push(std::move(e));
    }
}

bool GtkFrontEnd::KeyDown(uint16_t keycode) { return !heldKeys_.insert(keycode).second; }

void GtkFrontEnd::WaitEvent() {
    PaintPresented();
    if (events_.empty()) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace platform
