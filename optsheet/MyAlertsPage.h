#pragma once

// The MyAlerts page without its widgets: the thresholds of the 12 measures the user can watch
// and how a custom alert is announced.

#include "optsheet/Store.h"

#include <optional>
#include <string>
#include <vector>

namespace optsheet {

// Which of a measure's two threshold boxes can be edited; a number outside the table has none.
// The thresholds' defaults (what "Clear All Settings" brings back) are the key table's.
struct MeasureBoxes {
    bool minEditable;
    bool maxEditable;
};
MeasureBoxes BoxesOfMeasure(int number);

struct AlertNode {
    std::string name;
    int number = 0;
    float minimum = 0;
    float maximum = 0;
    int monitor = 0;
};

// "%5.2f" and "%f" in the C locale, whatever the user's locale says.
std::string ShownThreshold(float value);
std::string StoredThreshold(float value);

extern const char* const kPositiveIntegerRefusal; // "Enter a positive integer."

class MyAlertsPage {
public:
    explicit MyAlertsPage(Store store);

    void load();
    // What the boxes show for the measure at `position`.
    struct Shown {
        bool minEnabled = false;
        bool maxEnabled = false;
        bool monitor = false;
        std::string minText;
        std::string maxText;
    };
    Shown shown() const;
    void select(int position); // an invalid position changes nothing
    int selected() const { return selected_; }

    // The controls' values as they are now; the refusal when the minutes box holds no unsigned
    // integer (then nothing is taken).
    struct Controls {
        std::string minText;
        std::string maxText;
        bool monitor = false;
        bool sound = true;
        bool balloon = true;
        std::string minutesText;
    };
    std::optional<std::string> take(const Controls& controls);

    // Every measure back to its defaults, unwatched, written at once.
    void clearAll();
    // OK: the controls' values, then every measure and the three announcement keys. The refusal
    // when the minutes box holds no unsigned integer (nothing is written).
    std::optional<std::string> save(const Controls& controls);

    std::vector<AlertNode> nodes;
    int sound = 1;
    int balloon = 1;
    unsigned minutes = 60;

private:
    void loadNode(AlertNode& node) const;
    void saveNode(const AlertNode& node) const;

    Store store_;
    int selected_ = 0;
};

} // namespace optsheet
