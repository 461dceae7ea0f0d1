// The man page against the command it documents: its decision rules are the step table's
// own, and it names every option the usage lists.

#include "steps/step_table.h"
#include "steps/steps_command.h"
// The decision rules are the sentences' (step_sentences.h).
#include "steps/step_sentences.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> manLines() {
    std::ifstream file(MAN_PAGE);
    EXPECT_TRUE(file) << MAN_PAGE;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A line of roff as it reads: the escapes the rules use, in UTF-8.
std::string asRead(std::string line) {
    const std::pair<const char *, const char *> ESCAPES[] = {
        {"\\(>=", "≥"}, {"\\(<=", "≤"}, {"\\-", "-"}};
    for (const auto &[escape, text] : ESCAPES) {
        for (size_t at; (at = line.find(escape)) != std::string::npos;) {
            line.replace(at, std::string(escape).size(), text);
        }
    }
    return line;
}

// The rule the man page gives under DECISION RULES for `name` (".B name" then the rule).
std::string manRule(const std::vector<std::string> &lines, const std::string &name) {
    bool inSection = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0) {
            inSection = lines[i] == ".SH DECISION RULES";
        } else if (inSection && lines[i] == ".B " + name) {
            return asRead(lines[i + 1]);
        }
    }
    return "no rule for " + name;
}

TraceSetup setupOf(TraceWalk walk) {
    TraceSetup setup = {};
    setup.walk = walk;
    return setup;
}

// A rule in the man page that is not the one the table decides and explains by, such as
// region 2's written "p < 0".
TEST(ManPage, DecisionRulesAreTheStepTables) {
    const std::vector<std::string> lines = manLines();
    struct Rule {
        const char *name;
        TraceWalk walk;
        int region;
    };
    const Rule RULES[] = {{"line", WALK_X_MAJOR, 0},
                          {"line", WALK_Y_MAJOR, 0},
                          {"circle", WALK_CIRCLE, 0},
                          {"ellipse region 1", WALK_ELLIPSE, 1},
                          {"ellipse region 2", WALK_ELLIPSE, 2}};
    for (const Rule &rule : RULES) {
        EXPECT_EQ(manRule(lines, rule.name),
                  ruleText(decisionRule(setupOf(rule.walk), rule.region)))
            << rule.name;
    }
}

// An option the usage offers that the man page's OPTIONS do not describe.
TEST(ManPage, DescribesEveryOptionOfTheUsage) {
    // The options' tags under OPTIONS: ".TP" then ".B --why" or ".BR --help ", " -h".
    std::vector<std::string> tags;
    const std::vector<std::string> lines = manLines();
    bool inSection = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind(".SH", 0) == 0) {
            inSection = lines[i] == ".SH OPTIONS";
        } else if (inSection && lines[i] == ".TP") {
            std::istringstream tag(asRead(lines[i + 1]));
            std::string macro, option;
            tag >> macro >> option;
            tags.push_back(option);
        }
    }
    std::istringstream usage(STEPS_USAGE);
    int options = 0;
    for (std::string word; usage >> word;) {
        const size_t start = word.find("--");
        if (start == std::string::npos) {
            continue;
        }
        const std::string option = word.substr(start, word.find_first_of("]|,;.", start) - start);
        EXPECT_NE(std::find(tags.begin(), tags.end(), option), tags.end()) << option;
        ++options;
    }
    EXPECT_GE(options, 5);
}

// The page a reader of the man page is sent to, where the package installs it.
TEST(ManPage, PointsToTheStepByStepPage) {
    std::string page;
    for (const std::string &line : manLines()) {
        page += asRead(line) + "\n";
    }
    EXPECT_NE(page.find("/usr/share/torvenne-lines-steps/steps.html"), std::string::npos);
}

} // namespace
