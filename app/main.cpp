// Kurvolant: an ellipse rolling along a ground line, with the roulette of a point on its axis.

#include "app/error_report.h"
#include "app/export_options.h"
#include "app/export_run.h"
#include "app/form1.h"
#include "app/star_icon.h"

int main(int argc, char** argv) {
    // A headless export needs no window and no display.
    if (kurvolant::WantsExport(argc, argv)) return kurvolant::RunExport(argc, argv);
    kurvolant::Application app(argc, argv);
    kurvolant::Application::setApplicationName("Kurvolant");
    kurvolant::Application::setApplicationDisplayName("Kurvolant");
    kurvolant::Application::setWindowIcon(kurvolant::AppIcon());
    kurvolant::TForm1 form;
    form.show();
    return kurvolant::Application::exec();
}
