// Kurvolant: an ellipse rolling along a ground line, with the roulette of a point on its axis.

#include "app/close_on_signal.h"
#include "app/error_report.h"
#include "app/form1.h"
#include "app/star_icon.h"

int main(int argc, char** argv) {
    kurvolant::Application app(argc, argv);
    kurvolant::Application::setApplicationName("Kurvolant");
    kurvolant::Application::setApplicationDisplayName("Kurvolant");
    kurvolant::Application::setWindowIcon(kurvolant::AppIcon());
    kurvolant::TForm1 form(nullptr, kurvolant::TForm1::Placement::FitScreen);
    kurvolant::CloseOnTerminationSignals(&form);
    form.show();
    return kurvolant::Application::exec();
}
