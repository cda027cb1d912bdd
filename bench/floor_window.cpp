// The floor of bench/window_bench.sh: the least a window of the program's size can do to put an
// animation on the screen through Qt's widgets. A bare 1006x560 window repaints a 250x200 piece
// of an image made beforehand every 10 ms, nothing else. Same output as the window's driver:
// "start" and "stop" around SECONDS (default 10) of it, then "ticks N", "seconds S",
// "ticks_per_second R", "shown_per_second F", "cpu_per_second C" and "switches_per_second X"
// (context switches of all threads) lines.

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/own_figures.h"

namespace {

constexpr int kWidth = 1006, kHeight = 560;
constexpr QSize kPiece(250, 200);

// Something to look at: a gradient crossed by lines, drawn once.
QImage MakeImage() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, kWidth, kHeight);
    g.setColorAt(0, QColor(255, 255, 208));
    g.setColorAt(1, QColor(128, 128, 255));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::blue);
    for (int x = 0; x < kWidth + kHeight; x += 12) p.drawLine(x, 0, x - kHeight, kHeight);
    return image;
}

class FloorWindow : public QWidget {
public:
    FloorWindow() : image_(MakeImage()) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(kWidth, kHeight);
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            ++ticks;
            // The piece walks along, as the rolling figure does.
            piece_.moveLeft((piece_.left() + 3) % (kWidth - kPiece.width()));
            repaint(piece_);
        });
    }
    void Start() { timer_.start(); }
    void Stop() { timer_.stop(); }

    long ticks = 0;
    long shown = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++shown;
        QPainter painter(this);
        painter.drawImage(event->rect(), image_, event->rect());
    }

private:
    const QImage image_;
    QRect piece_{QPoint(0, 200), kPiece};
    QTimer timer_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: %s [SECONDS]\n", argv[0]);
        return 2;
    }
    FloorWindow window;
    window.show();

    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    double cpu_start = 0;
    long switches_start = 0;
    // As the window's driver: half a second to map and show, then the measured span.
    QTimer::singleShot(500, &window, [&] {
        std::printf("start\n");
        std::fflush(stdout);
        start = Clock::now();
        cpu_start = kurvolant::CpuSeconds();
        switches_start = kurvolant::ContextSwitches();
        window.ticks = window.shown = 0;
        window.Start();
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer, &window, [&] {
            const double cpu = kurvolant::CpuSeconds() - cpu_start;
            const long switches = kurvolant::ContextSwitches() - switches_start;
            const double wall = std::chrono::duration<double>(Clock::now() - start).count();
            const long ticks = window.ticks, shown = window.shown;
            window.Stop();
            std::printf(
                "stop\nticks %ld\nseconds %.3f\nticks_per_second %.1f\nshown_per_second %.1f\n"
                "cpu_per_second %.4f\nswitches_per_second %.1f\n",
                ticks, wall, double(ticks) / wall, double(shown) / wall, cpu / wall,
                double(switches) / wall);
            std::fflush(stdout);
            window.close();
        });
    });
    return QApplication::exec();
}
