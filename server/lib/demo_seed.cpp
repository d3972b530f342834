// The demonstration organisation, its users, licences and places.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "halvora_server.h"
#include "server_crypto.h"

namespace fs = std::filesystem;

namespace {

// Identifier of the demo organisation. seedDemo creates the organisation, its members, licences
// and places only when the store has no organisation with this identifier, so a later start adds
// none of them again.
const char *kDemoOrg = "demo";

// One demo user. The permissions go to setMember for the demo organisation, and an empty list
// makes a member with no extra rights.
struct DemoPerson {
    const char *email;
    const char *firstName;
    const char *lastName;
    std::vector<std::string> permissions;
};

// The order matters: the first person becomes the creator of every demo licence, and m_demoUsers
// lists the people in this order.
const std::vector<DemoPerson> kPeople = {
    {"avery.admin@demo.halvora.test",
     "Avery",
     "Admin",
     {"create_nolt", "manage_users", "list_org_nolts"}},
    {"blake.reader@demo.halvora.test", "Blake", "Reader", {}},
    {"casey.reader@demo.halvora.test", "Casey", "Reader", {}},
};

// Pairs a caller address with the place stored for it through putPlace.
struct DemoPlace {
    const char *address;
    Place place;
};

// Documentation address ranges, so that --trust-forwarded-for can place callers around the world.
const std::vector<DemoPlace> kPlaces = {
    {"203.0.113.10", {"ES", "Spain", "Madrid", "Madrid", 40.4168, -3.7038}},
    {"198.51.100.20", {"US", "United States", "New York", "New York", 40.7128, -74.0060}},
    {"192.0.2.30", {"JP", "Japan", "Tokyo", "Tokyo", 35.6762, 139.6503}},
    {"203.0.113.40", {"AU", "Australia", "New South Wales", "Sydney", -33.8688, 151.2093}},
    {"198.51.100.50", {"BR", "Brazil", "Sao Paulo", "Sao Paulo", -23.5505, -46.6333}},
};

// Maps each of 16 random bytes onto a 56-character alphabet that leaves out 0, O, 1, l and I, so
// the result is always 16 characters. For example, byte 200 gives 200 % 56 = 32, which is 'J'.
std::string newPassword() {
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const std::string random = server_crypto::randomBytes(16);
    std::string out;
    for (unsigned char c : random) {
        out.push_back(alphabet[c % (sizeof(alphabet) - 1)]);
    }
    return out;
}

} // namespace

void HalvoraServer::seedDemo() {
    // The demo passwords are made once and kept, readable by the owner only, so that every start
    // with --seed-demo prints the same sign-in details.
    const std::string passwordFile = (fs::path(m_options.dataDir) / "demo-users.txt").string();
    // Filled from the whitespace-separated email and password pairs in the file. A missing or
    // unreadable file leaves it empty, so every person gets a new password below.
    std::map<std::string, std::string> passwords;
    {
        std::ifstream in(passwordFile);
        std::string email;
        std::string password;
        while (in >> email >> password) {
            passwords[email] = password;
        }
    }
    bool changed = false;
    for (const auto &person : kPeople) {
        // operator[] inserts an empty entry for a person missing from the file, and that empty
        // entry is what triggers a new password.
        auto &password = passwords[person.email];
        const bool known = m_store->isRegistered(person.email);
        // A user is set again when it has no password yet or the store does not know it. A
        // registered user with a kept password is left untouched, and a vanished user is recreated
        // with its old password.
        if (password.empty() || !known) {
            if (password.empty()) {
                password = newPassword();
                changed = true;
            }
            setUser(person.email, person.firstName, person.lastName, password);
        }
    }
    // The file is rewritten only when a new password was made. The text goes to a temporary file
    // first and is renamed over the old one, so the file is replaced whole.
    if (changed) {
        const std::string temp = passwordFile + ".tmp";
        {
            std::ofstream out(temp, std::ios::trunc);
            // Permissions are narrowed before any password is written into the file.
            chmod(temp.c_str(), 0600);
            for (const auto &person : kPeople) {
                out << person.email << ' ' << passwords[person.email] << '\n';
            }
        }
        fs::rename(temp, passwordFile);
    }

    if (!m_store->orgExists(kDemoOrg)) {
        createOrg(kDemoOrg, "Halvora Demo", "Demonstration organisation of the reference server");
        for (const auto &person : kPeople) {
            setMember(kDemoOrg, person.email, person.permissions);
        }
        // The first person in kPeople is recorded as the creator of all four licences.
        const std::string creator = kPeople.front().email;
        putLicense(kDemoOrg, "demo-terms", "Terms of Use",
                   "You may open this Nolt for your own work only and may not pass it on.", true,
                   creator);
        putLicense(kDemoOrg, "demo-confidentiality", "Confidentiality Agreement",
                   "The content of this Nolt is confidential. Do not disclose it.", true, creator);
        putLicense(kDemoOrg, "demo-export", "Export Control Notice",
                   "This content may be subject to export control rules.", false, creator);
        putLicense(kDemoOrg, "demo-attribution", "Attribution",
                   "Name the author when you quote from this content.", false, creator);
        for (const auto &entry : kPlaces) {
            m_store->putPlace(entry.address, entry.place, false);
        }
    }
    // Rebuilt on every call from kPeople and the current passwords, so it always matches what the
    // file and store now hold.
    m_demoUsers.clear();
    for (const auto &person : kPeople) {
        m_demoUsers.push_back({person.email, passwords[person.email], person.permissions});
    }
}
