/*
 * Gives screens under test a navigation that finds the top-most screen by walking from the
 * window's root along the presented controllers. With root A presenting B and B presenting C, the
 * walk stops at C; without a root it answers null. The remaining overrides return null or do
 * nothing.
 */
#pragma once

#include "Base/Navigation/AppNavigation.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace testing_support {

// The shell's navigation as far as screens under test need it: the window's top-most screen,
// and nothing else.
class WindowNavigation : public AppNavigation
{
public:
    explicit WindowNavigation(platform::Window *window) : m_window(window) {}
    platform::Window *window() const override { return m_window; }
    platform::ViewController *currentTopPresentedViewController() const override
    {
        platform::ViewController *top = m_window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }
    platform::TabBarController *homeTabBarViewController() const override { return nullptr; }
    platform::ViewController *backToMainMapView() override { return nullptr; }
    void showMyTracklistViewController() override {}
    void showViewController(platform::ViewController *) override {}
    void presentTrackInfoEditViewControllerWithTrackData(const KorvaTrackDataPtr &, TrackInfoEditCompletion) override {}

private:
    // Not owned. The walk dereferences it without a check, so it must be non-null and outlive its
    // use here.
    platform::Window *m_window;
};

} // namespace testing_support
