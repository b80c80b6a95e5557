/*
 * Opens help as a modal screen, and the protein and glossary topic trees as screens added through
 * addViewController.
 */
#include <memory>
#include <string>

#include "Classes/shell/HelpController.h"
#include "Classes/shell/MyNavigationController.h"
#include "Classes/shell/TopicTrees.h"
#include "Classes/shell/TopicsController.h"
#include "MyApp/MyApp.h"
#include "Platform/ui/NavigationController.h"

void MyApp::showHelpTopic(int topic) {
    // Without a navigation controller there is nothing to present over, and the request is
    // dropped.
    if (!navController_) return;
    // Over whatever is presented already: help of a modal form comes over that form.
    ui::ViewController* host = navController_.get();
    while (host->presentedViewController() != nullptr) host = host->presentedViewController();
    // The host is now the end of the chain: with form A over the root and form B over A, B
    // presents the help.
    host->presentViewController(std::make_shared<HelpController>(screenContext(), topic), true);
}

void MyApp::showProtein() {
    addViewController(std::make_shared<TopicsController>(screenContext(), TopicTrees::protein()));
}

void MyApp::showGlossary() {
    addViewController(std::make_shared<TopicsController>(screenContext(), TopicTrees::glossary()));
}
