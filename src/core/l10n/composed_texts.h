#pragma once

#include <QString>

#include <functional>

// The sentences that screens build from several catalogue messages. Each language's
// fragments are worded to read correctly inside exactly these compositions, so every
// screen composes them here and nowhere else.
namespace ComposedTexts {

// The dashboard's greeting: "Hello, Ana. Welcome!".
QString greeting(const QString &displayName);

// The question asked before opening a Nolt handed over by another launch:
// "Would you like to to open: C:\x.nolt?".
QString openNoltPrompt(const QString &path);

// Turns a document's name into its link; the key names the document ("conditions",
// "privacy", "license").
using DocumentLink = std::function<QString(const QString &name, const QString &document)>;
// Turns the words between the links into the footer's text form (escaping for rich text).
using FooterWords = std::function<QString(const QString &words)>;

// The line under the sign-in form: "I agree to the Conditions of Use, Privacy Policy and
// User Master License". Without formatters it is the plain sentence.
QString signInFooter(const DocumentLink &link = {}, const FooterWords &words = {});

} // namespace ComposedTexts
