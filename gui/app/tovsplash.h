#pragma once
// The splash screen that start-up lays over the generator window.

class QSplashScreen;

// Creates the splash screen with ":/Orvandel_Splash.png", shows and raises
// it. It goes away when clicked and never keeps the program running.
QSplashScreen *createSplashScreen();
