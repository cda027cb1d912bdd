#!/usr/bin/python3
"""web_bench.py SITE_ROOT [SECONDS]: the page (SITE_ROOT/site/) in headless Chromium at the
design's size (1006 x 560 CSS pixels: the scene at scale 1 and 2). At device pixel ratios 1 and 2
it runs the animation for SECONDS (10) and prints the ticks per second
(aim: at least 99), the frames shown per second and the busy time per tick (aim: at most
0.5 ms at ratio 1: ticks, passes and uploads, as measured inside the page); then the time from
the start of loading to the first frame on the canvas (median of 5 loads)."""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "web"))
import browser  # noqa: E402

from selenium.webdriver.common.by import By  # noqa: E402

root = sys.argv[1]
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
server = browser.Server(root, os.path.join(root, "bench-server.log"))
site = server.url + "site/index.html"
SNAPSHOT = "return Object.assign(kurvolantProbe.stats(), {now: performance.now()})"
try:
    for ratio in (1, 2):
        driver = browser.start_browser(ratio)
        try:
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": 1006, "height": 560, "deviceScaleFactor": ratio,
                                    "mobile": False})
            browser.load(driver, site)
            driver.find_element(By.ID, "Button1").click()
            time.sleep(0.5)  # past the start
            a = driver.execute_script(SNAPSHOT)
            time.sleep(seconds)
            b = driver.execute_script(SNAPSHOT)
            driver.find_element(By.ID, "Button1").click()
            span = (b["now"] - a["now"]) / 1000
            ticks = b["ticks"] - a["ticks"]
            frames = b["frames"] - a["frames"]
            busy = b["busyMs"] - a["busyMs"]
            scale = driver.execute_script("return kurvolantProbe.scale()")
            print(f"ratio {ratio} (scale {scale}): {ticks / span:.1f} ticks/s, "
                  f"{frames / span:.1f} frames/s, "
                  f"busy {busy / ticks:.3f} ms per tick ({busy / frames:.3f} ms per frame, "
                  f"{100 * busy / 1000 / span:.1f} % of the time) over {span:.1f} s")
            if ratio == 1:
                firsts = []
                for _ in range(5):
                    browser.load(driver, site)
                    firsts.append(driver.execute_script("return kurvolantProbe.stats().firstFrameMs"))
                print(f"first frame after load: {statistics.median(firsts):.0f} ms median "
                      f"(of {', '.join(f'{v:.0f}' for v in firsts)} ms)")
        finally:
            driver.quit()
finally:
    server.close()
