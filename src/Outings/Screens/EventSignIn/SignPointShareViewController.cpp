/*
 * Both overrides only forward to the base class, so loading and memory warnings behave as in
 * platform::ViewController.
 */
#include "Outings/Screens/EventSignIn/SignPointShareViewController.h"

SignPointShareViewController::SignPointShareViewController(QObject *parent)
    : platform::ViewController(parent)
{
}

void SignPointShareViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
}

void SignPointShareViewController::didReceiveMemoryWarning()
{
    platform::ViewController::didReceiveMemoryWarning();
}
