// The desktop's own file chooser. The native kind shows the portal's
// chooser on a sandboxed or portal desktop and GTK's dialog elsewhere.
#include "platform/gtk/gtk_frontend.h"

namespace platform {

bool GtkFrontEnd::ChooseFiles(const FileChooser& chooser, std::vector<std::string>& chosen) {
    chosen.clear();
    const bool folder = chooser.kind == FileChooser::Kind::Folder;
    GtkFileChooserNative* native = gtk_file_chooser_native_new(
        chooser.title.c_str(), window_ ? GTK_WINDOW(window_) : nullptr,
        folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, "登録", "キャンセル");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    GtkFileChooser* files = GTK_FILE_CHOOSER(native);
    gtk_file_chooser_set_select_multiple(files, folder ? FALSE : TRUE);
    gtk_file_chooser_set_local_only(files, TRUE);
    // Without a folder of its own the chooser opens on the recent files,
    // where no folder can be chosen and a typed folder is not opened.
    const char* pictures = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    const bool hasPictures = pictures && g_file_test(pictures, G_FILE_TEST_IS_DIR);
    gtk_file_chooser_set_current_folder(files, hasPictures ? pictures : g_get_home_dir());
    for (const ChooserFilter& f : chooser.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.name.c_str());
        for (const std::string& type : f.mimeTypes) gtk_file_filter_add_mime_type(filter, type.c_str());
        if (f.mimeTypes.empty()) gtk_file_filter_add_pattern(filter, "*");
        // The chooser takes the floating reference.
        gtk_file_chooser_add_filter(files, filter);
    }
    if (cursorHidden_ && area_ && gtk_widget_get_window(area_)) gdk_window_set_cursor(gtk_widget_get_window(area_), nullptr);
    PaintPresented();
    ++modalDepth_;
    const gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(native));
    --modalDepth_;
    if (response == GTK_RESPONSE_ACCEPT) {
        GSList* names = gtk_file_chooser_get_filenames(files);
        for (GSList* n = names; n; n = n->next) {
            if (n->data) chosen.emplace_back(static_cast<const char*>(n->data));
        }
        g_slist_free_full(names, g_free);
    }
    g_object_unref(native);
    if (cursorHidden_) ShowSystemCursor(false);
    return !chosen.empty();
}

}  // namespace platform
