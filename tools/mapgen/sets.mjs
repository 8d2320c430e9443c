// The sample map sets: which boundaries each one shows as targets, under
// which names, in which projection and at which picture width.

import * as d3 from 'd3-geo';
import * as d3p from 'd3-geo-projection';

// Natural Earth short names -> the common English names the quiz asks for.
// Target names hold only letters, digits and blanks.
export const COUNTRY_NAMES = {
  'Antigua and Barb.': 'Antigua and Barbuda',
  'Bosnia and Herz.': 'Bosnia and Herzegovina',
  'Cabo Verde': 'Cape Verde',
  'Central African Rep.': 'Central African Republic',
  'Congo': 'Republic of the Congo',
  "Côte d'Ivoire": 'Ivory Coast',
  'Czechia': 'Czech Republic',
  'Dem. Rep. Congo': 'Democratic Republic of the Congo',
  'Dominican Rep.': 'Dominican Republic',
  'Eq. Guinea': 'Equatorial Guinea',
  'eSwatini': 'Eswatini',
  'Falkland Is.': 'Falkland Islands',
  'Fr. Polynesia': 'French Polynesia',
  'Guinea-Bissau': 'Guinea Bissau',
  'Macedonia': 'North Macedonia',
  'Marshall Is.': 'Marshall Islands',
  'S. Sudan': 'South Sudan',
  'São Tomé and Principe': 'Sao Tome and Principe',
  'Solomon Is.': 'Solomon Islands',
  'St. Kitts and Nevis': 'Saint Kitts and Nevis',
  'St. Vin. and Gren.': 'Saint Vincent and the Grenadines',
  'Timor-Leste': 'East Timor',
  'United States of America': 'United States',
  'Vatican': 'Vatican City',
  'W. Sahara': 'Western Sahara',
};

// Boundaries that join another country's target wherever that country is
// a target (a breakaway area or a special region drawn as its own shape).
export const MERGED_INTO = {
  'Somaliland': 'Somalia',
  'N. Cyprus': 'Cyprus',
  'Åland': 'Finland',
  'Hong Kong': 'China',
  'Macao': 'China',
};

// Polygons drawn with another country than in the data: Crimea with
// Ukraine, within its internationally recognised borders.
export const REASSIGNED = [
  { from: 'Russia', to: 'Ukraine', within: [32.2, 44.2, 36.8, 46.4] },
];

// Shapes never asked for on the world map: dependencies, small
// territories and uninhabited lands. They are drawn as plain land.
export const WORLD_CONTEXT_ONLY = new Set([
  'American Samoa', 'Anguilla', 'Antarctica', 'Aruba', 'Ashmore and Cartier Is.',
  'Bermuda', 'Br. Indian Ocean Ter.', 'British Virgin Is.', 'Cayman Is.', 'Cook Is.',
  'Curaçao', 'Faeroe Is.', 'Fr. S. Antarctic Lands', 'Guam', 'Guernsey',
  'Heard I. and McDonald Is.', 'Indian Ocean Ter.', 'Isle of Man', 'Jersey', 'Montserrat',
  'N. Mariana Is.', 'Niue', 'Norfolk Island', 'Pitcairn Is.', 'S. Geo. and the Is.',
  'Saint Helena', 'Siachen Glacier', 'Sint Maarten', 'St-Barthélemy', 'St-Martin',
  'St. Pierre and Miquelon', 'Turks and Caicos Is.', 'U.S. Virgin Is.',
  'Wallis and Futuna Is.',
]);

const EUROPE = [
  'Albania', 'Andorra', 'Austria', 'Belarus', 'Belgium', 'Bosnia and Herz.', 'Bulgaria',
  'Croatia', 'Cyprus', 'Czechia', 'Denmark', 'Estonia', 'Finland', 'France', 'Germany',
  'Greece', 'Hungary', 'Iceland', 'Ireland', 'Italy', 'Kosovo', 'Latvia', 'Liechtenstein',
  'Lithuania', 'Luxembourg', 'Macedonia', 'Malta', 'Moldova', 'Monaco', 'Montenegro',
  'Netherlands', 'Norway', 'Poland', 'Portugal', 'Romania', 'Russia', 'San Marino',
  'Serbia', 'Slovakia', 'Slovenia', 'Spain', 'Sweden', 'Switzerland', 'Turkey', 'Ukraine',
  'United Kingdom', 'Vatican',
];

const AFRICA = [
  'Algeria', 'Angola', 'Benin', 'Botswana', 'Burkina Faso', 'Burundi', 'Cabo Verde',
  'Cameroon', 'Central African Rep.', 'Chad', 'Comoros', 'Congo', 'Dem. Rep. Congo',
  "Côte d'Ivoire", 'Djibouti', 'Egypt', 'Eq. Guinea', 'Eritrea', 'eSwatini', 'Ethiopia',
  'Gabon', 'Gambia', 'Ghana', 'Guinea', 'Guinea-Bissau', 'Kenya', 'Lesotho', 'Liberia',
  'Libya', 'Madagascar', 'Malawi', 'Mali', 'Mauritania', 'Mauritius', 'Morocco',
  'Mozambique', 'Namibia', 'Niger', 'Nigeria', 'Rwanda', 'São Tomé and Principe',
  'Senegal', 'Seychelles', 'Sierra Leone', 'Somalia', 'South Africa', 'S. Sudan', 'Sudan',
  'Tanzania', 'Togo', 'Tunisia', 'Uganda', 'W. Sahara', 'Zambia', 'Zimbabwe',
];

const ASIA = [
  'Afghanistan', 'Armenia', 'Azerbaijan', 'Bahrain', 'Bangladesh', 'Bhutan', 'Brunei',
  'Cambodia', 'China', 'Cyprus', 'Georgia', 'India', 'Indonesia', 'Iran', 'Iraq', 'Israel',
  'Japan', 'Jordan', 'Kazakhstan', 'Kuwait', 'Kyrgyzstan', 'Laos', 'Lebanon', 'Malaysia',
  'Maldives', 'Mongolia', 'Myanmar', 'Nepal', 'North Korea', 'Oman', 'Pakistan',
  'Palestine', 'Philippines', 'Qatar', 'Russia', 'Saudi Arabia', 'Singapore',
  'South Korea', 'Sri Lanka', 'Syria', 'Taiwan', 'Tajikistan', 'Thailand', 'Timor-Leste',
  'Turkey', 'Turkmenistan', 'United Arab Emirates', 'Uzbekistan', 'Vietnam', 'Yemen',
];

const AMERICAS = [
  'Antigua and Barb.', 'Argentina', 'Bahamas', 'Barbados', 'Belize', 'Bolivia', 'Brazil',
  'Canada', 'Chile', 'Colombia', 'Costa Rica', 'Cuba', 'Dominica', 'Dominican Rep.',
  'Ecuador', 'El Salvador', 'Falkland Is.', 'Greenland', 'Grenada', 'Guatemala', 'Guyana',
  'Haiti', 'Honduras', 'Jamaica', 'Mexico', 'Nicaragua', 'Panama', 'Paraguay', 'Peru',
  'Puerto Rico', 'St. Kitts and Nevis', 'Saint Lucia', 'St. Vin. and Gren.', 'Suriname',
  'Trinidad and Tobago', 'United States of America', 'Uruguay', 'Venezuela',
  // The part of France on the South American mainland.
  { name: 'French Guiana', from: ['France'], within: [-55.5, 1.5, -51, 6.5] },
];

const OCEANIA = [
  'Australia', 'Fiji', 'Kiribati', 'Marshall Is.', 'Micronesia', 'Nauru', 'New Caledonia',
  'New Zealand', 'Palau', 'Papua New Guinea', 'Samoa', 'Solomon Is.', 'Tonga', 'Vanuatu',
  'Fr. Polynesia',
];

// The composite projection of the states map: the lower 48 in an Albers
// conic, Alaska and Hawaii each in their own conic, moved to insets.
function usaProjections(k) {
  const lower48 = d3.geoConicEqualArea().rotate([96, 0]).center([-0.6, 38.7])
    .parallels([29.5, 45.5]).scale(k).translate([0, 0]);
  const alaska = d3.geoConicEqualArea().rotate([154, 0]).center([-2, 58.5])
    .parallels([55, 65]).scale(k * 0.35).translate([-0.30 * k, 0.205 * k]);
  const hawaii = d3.geoConicEqualArea().rotate([157, 0]).center([-3, 19.9])
    .parallels([8, 18]).scale(k).translate([-0.19 * k, 0.215 * k]);
  return { lower48, alaska, hawaii };
}

export const SETS = [
  {
    name: 'World',
    width: 2400,
    leaderFont: 10,
    atlas: 'world',
    projection: () => d3p.geoRobinson().scale(1000).translate([0, 0]),
    box: [-180, -57, 180, 84],
    // Every country of the data except the context-only shapes.
    targets: 'all',
    margin: 0.01,
    sphere: true,
    // The meridian where the projection is cut (its edges).
    cut: 180,
  },
  {
    name: 'Europe',
    width: 2000,
    atlas: 'world',
    projection: () => d3.geoConicEqualArea().rotate([-12, 0]).parallels([40, 66]).scale(1000).translate([0, 0]),
    box: [-25, 34.3, 44, 71.3],
    targets: EUROPE,
    margin: 0.015,
  },
  {
    name: 'Africa',
    width: 1800,
    atlas: 'world',
    projection: () => d3.geoAzimuthalEqualArea().rotate([-18, -2]).scale(1000).translate([0, 0]),
    box: [-26, -36, 60, 38],
    targets: AFRICA,
    margin: 0.02,
  },
  {
    name: 'Asia',
    width: 2400,
    atlas: 'world',
    projection: () => d3.geoConicEqualArea().rotate([-95, 0]).parallels([15, 60]).scale(1000).translate([0, 0]),
    box: [25, -11.5, 180, 82],
    targets: ASIA,
    margin: 0.012,
  },
  {
    name: 'Americas',
    width: 1700,
    atlas: 'world',
    projection: () => d3.geoAzimuthalEqualArea().rotate([80, -12]).scale(1000).translate([0, 0]),
    box: [-170, -57, -10, 84],
    targets: AMERICAS,
    margin: 0.015,
  },
  {
    name: 'Oceania',
    width: 2000,
    leaderFont: 14,
    atlas: 'world',
    projection: () => d3.geoEqualEarth().rotate([-168, 0]).scale(1000).translate([0, 0]),
    box: [110, -48, 226, 21],
    targets: OCEANIA,
    margin: 0.015,
  },
  {
    name: 'USA',
    width: 2000,
    atlas: 'usa',
    usaProjections,
    margin: 0.02,
  },
];
