#pragma once
// A chooser opened on a small tree: start/ holds two visible pictures, a hidden one, two visible
// folders (alpha with a picture and a folder of its own, Zeta empty) and a hidden folder.

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chooser/frm_load.h"
#include "support/fake_chooser_host.h"
#include "support/temp_tree.h"
#include "support/test_platform.h"
#include "ui/widget_access.h"

using namespace lumora;

namespace chooser_test {

using FakeHost = testing_support::FakeChooserHost;

class ChooserTest : public testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"start/b.jpg", "start/A.png", "start/.hidden.jpg",
                                 "start/alpha/inner.jpg", "start/.secret/x.jpg"}) {
            tree.file(name);
        }
        tree.folder("start/alpha/deep");
        tree.folder("start/Zeta");
        start = tree.path("start");
        base::Result<std::unique_ptr<chooser::FrmLoad>> made =
            chooser::FrmLoad::create(platform.platform(), host, start);
        ASSERT_TRUE(made.ok() && made.value()) << made.error();
        chooser = std::move(made).value();
        host.shown = [this] { return chooser->visible(); };
    }

    // The directory list's row showing `name`, clicked through the real widget.
    QTreeWidget* dirTree() const { return qobject_cast<QTreeWidget*>(ui::widgetOf(chooser->Dir1)); }
    QRect dirRow(const QString& name) const {
        const auto items = dirTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(items.size(), 1) << name.toStdString();
        return items.empty() ? QRect() : dirTree()->visualItemRect(items.front());
    }

    testing_support::TestPlatform platform;
    FakeHost host;
    testing_support::TempTree tree;
    std::string start;
    std::unique_ptr<chooser::FrmLoad> chooser;
};

}  // namespace chooser_test
