#!/usr/bin/python3
"""scripts_e2e.py REPORT_TOOL OUT: the demonstration's event scripts (tests/data/
session_scripts.txt) through the page in headless Chromium, compared event by event with the
session's own run of them (REPORT_TOOL: kurvolant_script_report), by the table's driver
tests/web/event_scripts.py: the scripts side by side, each in a browser of its own at the design's
size, its console's errors checked at the end. Exits 1 on any failure."""
import os
import sys

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser
import event_scripts

TOOL, OUT = sys.argv[1], sys.argv[2]


class Chromium:
    """The table's engine: Selenium's chromedriver, keys sent to the element, text inserted
    through the DevTools protocol."""

    def __init__(self, driver):
        self.driver = driver

    def run(self, body):
        return self.driver.execute_script(body)

    def load(self, url):
        browser.load(self.driver, url)

    def click(self, selector):
        self.driver.find_element(By.CSS_SELECTOR, selector).click()

    def keys(self, selector, *keys):
        self.driver.find_element(By.CSS_SELECTOR, selector).send_keys(*keys)

    def select_all(self, selector):
        self.driver.find_element(By.CSS_SELECTOR, selector).send_keys(Keys.CONTROL, "a")

    def insert_text(self, text):
        self.driver.execute_cdp_cmd("Input.insertText", {"text": text})

    def console_errors(self):
        return browser.console_errors(self.driver)


def run_script(site, name, events, reports):
    driver = browser.start_browser(1)
    try:
        # The scene's box at the design's size: the frames of the scripts' area at scale 1.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 1006, "height": 560, "deviceScaleFactor": 1,
                                "mobile": False})
        event_scripts.run_script(Chromium(driver), site, name, events, reports)
    finally:
        driver.quit()


def main():
    os.makedirs(OUT, exist_ok=True)
    server = browser.Server(browser.served_root(OUT)[0], os.path.join(OUT, "server.log"))
    site = server.url + "site/"
    try:
        browser.side_by_side(lambda name, events, want: run_script(site, name, events, want),
                             event_scripts.table(TOOL))
    finally:
        server.close()
    return browser.finish("scripts e2e")


if __name__ == "__main__":
    sys.exit(main())
